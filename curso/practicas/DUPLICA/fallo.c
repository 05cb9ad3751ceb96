/* duplica.c - Las líneas de la entrada, de la última a la primera,
   guardadas en copias pedidas con malloc. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define MAX_LINEAS 100

/* Devuelve una copia de texto en memoria pedida con malloc, o NULL si
   no queda memoria. */
char *duplica(const char *texto)
{
    char *copia = malloc(strlen(texto));
    if (copia == NULL)
        return NULL;
    strcpy(copia, texto);
    return copia;
}

int main(void)
{
    char linea[256];
    char *lineas[MAX_LINEAS];
    int n = 0;

    while (n < MAX_LINEAS && fgets(linea, sizeof linea, stdin) != NULL) {
        size_t largo = strlen(linea);
        if (largo > 0 && linea[largo - 1] == '\n')
            linea[largo - 1] = '\0';
        lineas[n] = duplica(linea);
        if (lineas[n] == NULL) {
            fprintf(stderr, "duplica: no queda memoria\n");
            return 1;
        }
        n++;
    }
    for (int i = n - 1; i >= 0; i--)
        printf("%s\n", lineas[i]);
    for (int i = 0; i < n; i++)
        free(lineas[i]);
    return 0;
}
