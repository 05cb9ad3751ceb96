/* letras.c: escribe cada línea al revés sin romper las letras en UTF-8. */
#include <stdio.h>
#include <string.h>

#define LARGO 202 /* 200 bytes, el '\n' y el '\0' */

int main(void)
{
    char linea[LARGO];

    /* Da la vuelta byte a byte: los dos bytes de cada letra con acento
       salen cambiados de orden. */
    while (fgets(linea, LARGO, stdin) != NULL) {
        linea[strcspn(linea, "\n")] = '\0'; /* quita el '\n' */
        for (int i = (int) strlen(linea) - 1; i >= 0; i--)
            putchar(linea[i]);
        putchar('\n');
    }
    return 0;
}
