/* contar.c - Las líneas de cada fichero nombrado en la línea de órdenes.
   Uso: contar FICHERO... */
#include <stdio.h>

int main(int argc, char *argv[])
{
    char linea[1000];
    int estado = 0;

    if (argc < 2) {
        fprintf(stderr, "uso: contar FICHERO...\n");
        return 1;
    }
    for (int i = 1; i < argc; i++) {
        FILE *f = fopen(argv[i], "r");
        if (f == NULL) {
            fprintf(stderr, "contar: no puedo abrir %s\n", argv[i]);
            estado = 1;
            continue;
        }
        int lineas = 0;
        while (!feof(f)) {
            fgets(linea, sizeof linea, f);
            lineas++;
        }
        fclose(f);
        printf("%s: %d\n", argv[i], lineas);
    }
    return estado;
}
