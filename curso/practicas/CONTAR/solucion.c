/* contar.c - Las líneas de cada fichero nombrado en la línea de órdenes.
   Uso: contar FICHERO... */
#include <stdio.h>
#include <string.h>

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
        /* Una línea más larga que la tabla llega en varios trozos: sólo
           el último lleva el '\n'. */
        while (fgets(linea, sizeof linea, f) != NULL)
            if (strchr(linea, '\n') != NULL)
                lineas++;
        fclose(f);
        printf("%s: %d\n", argv[i], lineas);
    }
    return estado;
}
