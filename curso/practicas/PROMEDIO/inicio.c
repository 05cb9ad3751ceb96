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

/* La media de las n notas de t; pero no siempre las suma todas. */
double media(const int t[], int n)
{
    int cuantas = sizeof t / sizeof t[0];
    int suma = 0;

    for (int i = 0; i < cuantas; i++)
        suma = suma + t[i];
    return (double) suma / cuantas;
}
