/* palindro.c: dice de cada línea si es un palíndromo. */
#include <ctype.h>
#include <stdio.h>
#include <string.h>

#define LARGO 202 /* 200 bytes, el '\n' y el '\0' */

int es_palindromo(const char *s);

int main(void)
{
    char linea[LARGO];

    while (fgets(linea, LARGO, stdin) != NULL) {
        linea[strcspn(linea, "\n")] = '\0'; /* quita el '\n' */
        printf("%s\n", es_palindromo(linea) ? "sí" : "no");
    }
    return 0;
}

/* Escriba aquí la función: 1 si s es un palíndromo, 0 si no. */
int es_palindromo(const char *s)
{
    return 0;
}
