/* gastos.c - La suma de los importes de cada concepto de un fichero.
   Uso: gastos FICHERO. Cada línea: un concepto y un importe entero. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define MAX_CONCEPTOS 50

typedef struct {
    char nombre[20];  /* hasta 19 letras y el '\0' */
    int suma;
} Gasto;

int main(int argc, char *argv[])
{
    Gasto tabla[MAX_CONCEPTOS];
    int n = 0;

    /* Abra argv[1] y sume los importes de cada concepto en tabla. */
    (void) argc;
    (void) argv;
    for (int i = 0; i < n; i++)
        printf("%s: %d\n", tabla[i].nombre, tabla[i].suma);
    return 0;
}
