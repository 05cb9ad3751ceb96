/*
 *  SEPARA.C - Separación de las palabras de una frase.
 *
 *  Recorre la frase con dos posiciones: una busca el principio de cada
 *  palabra (una letra o una cifra) y la otra su final.
 */

#include <stdio.h>
#include <stdlib.h>

#define LARGO 60

int leer_caracteres(char texto[], int limite)
{
    int n = 0, c;

    for (;;) {
        c = getchar();
        if (c == '\n' || c == EOF || n == limite)
            return n;
        texto[n++] = (char) c;
    }
}

/* Sólo las letras sin acento y las cifras forman parte de una palabra. */
int es_de_palabra(int c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')
           || (c >= '0' && c <= '9');
}

int main(void)
{
    char frase[LARGO + 1];
    char *inicio, *final;
    int n;

    printf("\n Separación de las palabras de una frase:\n\n");
    for (;;) {
        printf("%s ", "¿Qué me dice?");
        n = leer_caracteres(frase, LARGO);
        if (n > 0)
            break;
        if (feof(stdin)) {
            printf("\n");
            exit(1);
        }
        printf("\a");
    }
    frase[n] = '\0';

    printf("\nUna palabra cada vez:\n\n");
    inicio = frase;
    for (;;) {
        while (*inicio != '\0' && !es_de_palabra((unsigned char) *inicio))
            inicio++;
        if (*inicio == '\0')
            break;
        for (final = inicio; es_de_palabra((unsigned char) *final); final++)
            ;
        printf(" %.*s\n", (int) (final - inicio), inicio);
        inicio = final;
    }
    return 0;
}
