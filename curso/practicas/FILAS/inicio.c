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
    /* Lea aquí los números, fila a fila; luego escriba cada fila con su
       suma, y la línea de las sumas de las columnas y del total. */
    return 0;
}

/* Escriba aquí las dos funciones. */
