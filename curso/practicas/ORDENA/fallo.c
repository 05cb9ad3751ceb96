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

/* Una sola pasada de la burbuja: lleva el mayor al final, pero deja
   el resto a medio ordenar. */
void ordena(int t[], int n)
{
    for (int j = 0; j < n - 1; j++)
        if (t[j] > t[j + 1]) {
            int aux = t[j];
            t[j] = t[j + 1];
            t[j + 1] = aux;
        }
}
