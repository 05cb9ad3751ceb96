/* letras.c: escribe cada línea al revés sin romper las letras en UTF-8. */
#include <stdio.h>
#include <string.h>

#define LARGO 202 /* 200 bytes, el '\n' y el '\0' */

/* Un byte de la forma 10xxxxxx sigue a otro dentro del mismo carácter. */
int es_continuacion(char c)
{
    return ((unsigned char) c & 0xC0) == 0x80;
}

int main(void)
{
    char linea[LARGO];

    while (fgets(linea, LARGO, stdin) != NULL) {
        linea[strcspn(linea, "\n")] = '\0'; /* quita el '\n' */
        int fin = (int) strlen(linea); /* donde acaba el carácter */
        int inicio = fin;
        while (inicio > 0) {
            inicio--;
            if (!es_continuacion(linea[inicio])) {
                for (int i = inicio; i < fin; i++)
                    putchar(linea[i]);
                fin = inicio;
            }
        }
        putchar('\n');
    }
    return 0;
}
