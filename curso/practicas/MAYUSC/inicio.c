/* mayusc.c: copia la entrada con las letras de la a a la z en mayúsculas. */
#include <stdio.h>

int main(void)
{
    int c;

    while ((c = getchar()) != EOF) {
        /* Si c es una letra de la 'a' a la 'z', cámbiela aquí
           por su mayúscula. */
        putchar(c);
    }
    return 0;
}
