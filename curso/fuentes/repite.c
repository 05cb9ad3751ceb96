/*
 *  REPITE.C - Repetición de una palabra.
 *
 *  sscanf() separa de la línea un número y una palabra; las repeticiones
 *  se escriben separadas por comas, pasando de línea antes de la
 *  columna 78.
 */

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Asks for a line until it yields a count from 1 to 500 and a word, then prints that word the
   requested number of times. The line is read whole first, so a bad answer leaves nothing behind
   for the next attempt. */
#define LINEA 128

int leer_linea(char linea[])
{
    int c;
    size_t largo;

    if (fgets(linea, LINEA, stdin) == NULL)
        return 0;
    largo = strlen(linea);
    if (largo > 0 && linea[largo - 1] == '\n')
        linea[largo - 1] = '\0';
    else
        do
            c = getchar();
        while (c != '\n' && c != EOF);
    return 1;
}

int main(void)
{
    char linea[LINEA], palabra[LINEA];
    int veces, i, ancho, largo;

    printf("\n Repetición de una palabra:\n\n");
    for (;;) {
        printf("Número de repeticiones y palabra para repetir: ");
        if (!leer_linea(linea)) {
            printf("\n");
            exit(1);
        }
        if (linea[0] == '\0') {
            printf("\a");
            continue;
        }
        /* Both items must convert: "14" alone gives 1 and is refused. %s stops at a blank, so "3
           hola mundo" repeats "hola", and palabra is as large as linea, so it always fits. */
        if (sscanf(linea, "%d %s", &veces, palabra) != 2) {
            printf("\n- Debe indicar un número seguido de una palabra "
                   "(por ej. 14 Adiós).\n\a\n");
            continue;
        }
        if (veces < 1 || veces > 500) {
            printf("\n- El número de repeticiones debe estar comprendido "
                   "entre %d y %d.\n\n\a", 1, 500);
            continue;
        }
        break;
    }

    printf("\n");
    ancho = 0;
    largo = (int) strlen(palabra);
    for (i = 0; i < veces; i++) {
        if (i > 0) {
            printf(",");
            ancho++;
        }
        /* Keeps room for the comma that may follow. With "hola" each repetition takes 5 columns,
           so after 15 of them 75 + 4 reaches 79 and a new line starts. */
        if (ancho + largo >= 78) {
            printf("\n");
            ancho = 0;
        }
        printf("%s", palabra);
        ancho += largo;
    }
    printf(".\n");
    return 0;
}
