/*
 *  ESPEJO.C - Inversión de una frase.
 *
 *  Lee una frase carácter a carácter y la escribe al revés, del último
 *  carácter al primero: como si se mirase en un espejo.
 */

#include <stdio.h>
#include <stdlib.h>

#define LARGO 60

/* Lee hasta 'limite' caracteres de una línea; devuelve cuántos leyó. */
int leer_caracteres(char texto[], int limite)
{
    int n = 0, c;

    for (;;) {
        c = getchar();
        if (c == '\n' || c == EOF || n == limite)
            return n;               /* si sobra, ese carácter se pierde */
        texto[n++] = (char) c;
    }
}

int main(void)
{
    char frase[LARGO];
    int n;

    printf("\n Inversión de una frase:\n\n");
    printf("¿Qué piensa? ");
    while ((n = leer_caracteres(frase, LARGO)) == 0) {
        if (feof(stdin)) {          /* no hay más datos: se acabó */
            printf("\n");
            exit(1);
        }
        printf("No sea tímido, ponga cualquier cosa: \a");
    }

    printf("\nYo creo, por el contrario, que ");
    while (n > 0)
        putchar(frase[--n]);
    printf(".\n");
    return 0;
}
