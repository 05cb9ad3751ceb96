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

/* Escriba aquí la función: que deje t ordenada de menor a mayor. */
void ordena(int t[], int n)
{
}
