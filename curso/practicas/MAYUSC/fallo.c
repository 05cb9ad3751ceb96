/* mayusc.c: copia la entrada con las letras de la a a la z en mayúsculas. */
#include <stdio.h>

#define LARGO 80

int main(void)
{
    char linea[LARGO + 1];
    int n = 0;
    int c;

    /* Guarda cada línea en una tabla de 80 sin mirar si cabe: una línea
       más larga escribe más allá del final de la tabla. */
    while ((c = getchar()) != EOF) {
        if (c != '\n') {
            if (c >= 'a' && c <= 'z')
                c = c - 'a' + 'A';
            linea[n++] = (char) c;
            continue;
        }
        linea[n] = '\0';
        printf("%s\n", linea);
        n = 0;
    }
    return 0;
}
