/* minmax.c: el menor y el mayor de una lista, con una sola función. */
#include <stdio.h>

#define MAXIMO 50

/* Escriba aquí el prototipo de minmax(). */

int main(void)
{
    int numeros[MAXIMO];
    int n;

    if (scanf("%d", &n) != 1 || n < 1 || n > MAXIMO)
        return 1;
    for (int i = 0; i < n; i++)
        if (scanf("%d", &numeros[i]) != 1)
            return 1;

    int menor = 0, mayor = 0;
    /* Llame aquí a minmax() con las direcciones de menor y mayor. */
    printf("%d %d\n", menor, mayor);
    return 0;
}

/* Escriba aquí la función minmax(). */
