/* numera.c - Las líneas de un fichero, cada una tras su número.
   Uso: numera FICHERO */
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char *argv[])
{
    char linea[202]; /* 200 caracteres, el '\n' y el '\0' */
    int numero = 0;

    if (argc < 2) {
        fprintf(stderr, "uso: numera FICHERO\n");
        return EXIT_FAILURE;
    }
    FILE *f = fopen(argv[1], "r");
    if (f == NULL) {
        perror(argv[1]);
        return EXIT_FAILURE;
    }
    while (fgets(linea, sizeof linea, f) != NULL) {
        numero++;
        printf("%d: %s", numero, linea);
    }
    fclose(f);
    return 0;
}
