/* letras.c: escribe cada línea al revés sin romper las letras en UTF-8. */
#include <stdio.h>
#include <string.h>

#define LARGO 202 /* 200 bytes, el '\n' y el '\0' */

int main(void)
{
    char linea[LARGO];

    while (fgets(linea, LARGO, stdin) != NULL) {
        linea[strcspn(linea, "\n")] = '\0'; /* quita el '\n' */
        /* Escriba aquí la línea al revés, carácter a carácter: ahora
           sale tal cual. */
        printf("%s\n", linea);
    }
    return 0;
}
