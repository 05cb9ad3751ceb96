/* compacta.c: deja un solo espacio entre las palabras de cada línea. */
#include <stdio.h>
#include <string.h>

#define LARGO 202 /* 200 bytes, el '\n' y el '\0' */

void compacta(char *s);

int main(void)
{
    char linea[LARGO];

    while (fgets(linea, LARGO, stdin) != NULL) {
        linea[strcspn(linea, "\n")] = '\0'; /* quita el '\n' */
        compacta(linea);
        printf("[%s]\n", linea);
    }
    return 0;
}

/* Escriba aquí la función: un espacio entre palabras, ninguno en los
   extremos, en la misma cadena. */
void compacta(char *s)
{
}
