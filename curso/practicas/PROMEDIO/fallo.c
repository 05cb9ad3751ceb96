/* promedio.c: la media de unas notas enteras. */
#include <stdio.h>

#define MAXIMO 10

double media(const int t[], int n);

int main(void)
{
    int notas[MAXIMO];
    int n;

    if (scanf("%d", &n) != 1 || n < 1 || n > MAXIMO)
        return 1;
    for (int i = 0; i < n; i++)
        if (scanf("%d", &notas[i]) != 1)
            return 1;
    printf("%.2f\n", media(notas, n));
    return 0;
}

/* Suma las n notas, pero divide dos enteros: la división entera
   pierde los decimales, y la media de 4 y 5 sale 4.00. */
double media(const int t[], int n)
{
    int suma = 0;

    for (int i = 0; i < n; i++)
        suma = suma + t[i];
    return suma / n;
}
