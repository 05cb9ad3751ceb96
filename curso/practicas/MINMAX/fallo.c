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

/* El puntero p no avanza: con más de un número, el bucle mira siempre
   v[1] y no termina nunca. */
void minmax(const int *v, int n, int *menor, int *mayor)
{
    const int *p = v + 1;

    *menor = v[0];
    *mayor = v[0];
    while (p < v + n) {
        if (*p < *menor)
            *menor = *p;
        if (*p > *mayor)
            *mayor = *p;
    }
}
