/* filas.c: una tabla de números con la suma de cada fila y de cada columna. */
#include <stdio.h>

#define LADO 10

int suma_fila(const int t[][LADO], int columnas, int fila);
int suma_columna(const int t[][LADO], int filas, int columna);

int main(void)
{
    int t[LADO][LADO];
    int filas, columnas;

    if (scanf("%d %d", &filas, &columnas) != 2 || filas < 1 || filas > LADO || columnas < 1 || columnas > LADO)
        return 1;
    for (int f = 0; f < filas; f++)
        for (int c = 0; c < columnas; c++)
            if (scanf("%d", &t[f][c]) != 1)
                return 1;

    int total = 0;
    for (int f = 0; f < filas; f++) {
        for (int c = 0; c < columnas; c++)
            printf("%d ", t[f][c]);
        printf("%d\n", suma_fila(t, columnas, f));
        total = total + suma_fila(t, columnas, f);
    }
    for (int c = 0; c < columnas; c++)
        printf("%d ", suma_columna(t, filas, c));
    printf("%d\n", total);
    return 0;
}

/* La fila queda fija; se recorren sus columnas. */
int suma_fila(const int t[][LADO], int columnas, int fila)
{
    int s = 0;

    for (int c = 0; c < columnas; c++)
        s = s + t[fila][c];
    return s;
}

/* La columna queda fija; se recorren sus filas. */
int suma_columna(const int t[][LADO], int filas, int columna)
{
    int s = 0;

    for (int f = 0; f < filas; f++)
        s = s + t[f][columna];
    return s;
}
