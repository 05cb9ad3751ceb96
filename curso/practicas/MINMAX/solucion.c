/* minmax.c: el menor y el mayor de una lista, con una sola función. */
#include <stdio.h>

#define MAXIMO 50

void minmax(const int *v, int n, int *menor, int *mayor);

int main(void)
{
    int numeros[MAXIMO];
    int n;

    if (scanf("%d", &n) != 1 || n < 1 || n > MAXIMO)
        return 1;
    for (int i = 0; i < n; i++)
        if (scanf("%d", &numeros[i]) != 1)
            return 1;

    int menor, mayor;
    minmax(numeros, n, &menor, &mayor);
    printf("%d %d\n", menor, mayor);
    return 0;
}

/* Deja en *menor y *mayor el menor y el mayor de v[0] a v[n - 1]. */
void minmax(const int *v, int n, int *menor, int *mayor)
{
    *menor = v[0];
    *mayor = v[0];
    for (const int *p = v + 1; p < v + n; p++) {
        if (*p < *menor)
            *menor = *p;
        if (*p > *mayor)
            *mayor = *p;
    }
}
