/*
 *  ALFAPAR.C - Ordenación alfabética de las palabras de una frase.
 *
 *  strtok() corta la frase en palabras dentro de la propia línea, y
 *  qsort() ordena la tabla de punteros a ellas comparando con strcmp().
 */

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define LINEA 128
#define PALABRAS 64

/* qsort() pasa punteros a los elementos: aquí, punteros a punteros. */
int compara_palabras(const void *a, const void *b)
{
    return strcmp(*(char * const *) a, *(char * const *) b);
}

int main(void)
{
    char frase[LINEA], *tabla[PALABRAS], *palabra;
    int cuantas = 0, i;
    size_t largo;

    printf("\n- Ordenación alfabética de las palabras de una frase -\n");
    printf("\n");
    printf("Frase: ");
    if (fgets(frase, LINEA, stdin) == NULL) {
        printf("\n");
        exit(1);
    }
    largo = strlen(frase);
    if (largo > 0 && frase[largo - 1] == '\n')
        frase[largo - 1] = '\0';

    for (palabra = strtok(frase, " \t.,;:'`");
         palabra != NULL && cuantas < PALABRAS;
         palabra = strtok(NULL, " \t.,;:'`"))
        tabla[cuantas++] = palabra;
    if (cuantas == 0)
        return 0;

    qsort(tabla, cuantas, sizeof tabla[0], compara_palabras);

    printf("\n");
    for (i = 0; i < cuantas; i++)
        printf("%s\n", tabla[i]);
    return 0;
}
