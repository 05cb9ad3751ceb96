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

/* La posición de nombre en los n primeros de tabla, o -1. */
int busca(const Gasto *tabla, int n, const char *nombre)
{
    for (int i = 0; i < n; i++)
        if (strcmp(tabla[i].nombre, nombre) == 0)
            return i;
    return -1;
}

int main(int argc, char *argv[])
{
    Gasto tabla[MAX_CONCEPTOS];
    int n = 0;
    char linea[100], concepto[20];
    int importe, numero = 0;

    if (argc < 2) {
        fprintf(stderr, "uso: gastos FICHERO\n");
        return EXIT_FAILURE;
    }
    FILE *f = fopen(argv[1], "r");
    if (f == NULL) {
        perror(argv[1]);
        return EXIT_FAILURE;
    }
    while (fgets(linea, sizeof linea, f) != NULL) {
        numero++;
        /* Se salta las líneas mal escritas, en lugar de avisar y
           terminar con EXIT_FAILURE. */
        if (sscanf(linea, "%19s %d", concepto, &importe) != 2)
            continue;
        int i = busca(tabla, n, concepto);
        if (i == -1) {
            if (n == MAX_CONCEPTOS) {
                fprintf(stderr, "gastos: más de %d conceptos\n", MAX_CONCEPTOS);
                fclose(f);
                return EXIT_FAILURE;
            }
            strcpy(tabla[n].nombre, concepto);
            tabla[n].suma = 0;
            i = n;
            n++;
        }
        tabla[i].suma += importe;
    }
    fclose(f);
    for (int i = 0; i < n; i++)
        printf("%s: %d\n", tabla[i].nombre, tabla[i].suma);
    return 0;
}
