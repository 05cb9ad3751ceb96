/* guarda.c - Los números de la entrada, guardados en un fichero.
   Uso: guarda FICHERO. */
#include <stdio.h>
#include <stdlib.h>

#define MAX_NUMEROS 100

/* Escribe los n números de t en el fichero nombre, uno por línea.
   Devuelve 0 si los guardó, y -1 si no. */
int guarda(const char *nombre, const int *t, int n)
{
    FILE *f = fopen(nombre, "w");
    if (f == NULL)
        return -1;
    for (int i = 0; i < n; i++)
        fprintf(f, "%d\n", t[i]);
    /* fclose entrega al sistema lo que quedaba por escribir: si no
       puede (un disco lleno), devuelve EOF. */
    if (fclose(f) != 0)
        return -1;
    return 0;
}

int main(int argc, char *argv[])
{
    int t[MAX_NUMEROS];
    int n = 0;

    if (argc < 2) {
        fprintf(stderr, "uso: guarda FICHERO\n");
        return EXIT_FAILURE;
    }
    while (n < MAX_NUMEROS && scanf("%d", &t[n]) == 1)
        n++;
    if (guarda(argv[1], t, n) != 0) {
        perror(argv[1]);
        return EXIT_FAILURE;
    }
    printf("guardados: %d\n", n);
    return 0;
}
