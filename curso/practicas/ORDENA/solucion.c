/* ordena.c: ordena una lista de números de menor a mayor. */
#include <stdio.h>

#define MAXIMO 100

void ordena(int t[], int n);

int main(void)
{
    int numeros[MAXIMO];
    int n;

    if (scanf("%d", &n) != 1 || n < 0 || n > MAXIMO)
        return 1;
    for (int i = 0; i < n; i++)
        if (scanf("%d", &numeros[i]) != 1)
            return 1;
    ordena(numeros, n);
    for (int i = 0; i < n; i++)
        printf(i == 0 ? "%d" : " %d", numeros[i]);
    printf("\n");
    return 0;
}

/* Por selección: el menor de lo que queda, a la posición i. */
void ordena(int t[], int n)
{
    for (int i = 0; i < n - 1; i++) {
        int menor = i;

        for (int j = i + 1; j < n; j++)
            if (t[j] < t[menor])
                menor = j;
        int aux = t[i];
        t[i] = t[menor];
        t[menor] = aux;
    }
}
