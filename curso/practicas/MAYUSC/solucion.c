/* mayusc.c: copia la entrada con las letras de la a a la z en mayúsculas. */
#include <stdio.h>

int main(void)
{
    int c;

    /* Byte a byte: los bytes de una letra con acento en UTF-8 no están
       entre 'a' y 'z', así que pasan sin cambios. */
    while ((c = getchar()) != EOF) {
        if (c >= 'a' && c <= 'z')
            c = c - 'a' + 'A';
        putchar(c);
    }
    return 0;
}
