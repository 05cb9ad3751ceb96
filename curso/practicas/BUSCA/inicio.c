/* busca.c: dónde está un carácter en un texto, con un puntero. */
#include <stdio.h>
#include <string.h>

#define LARGO 202 /* 200 bytes, el '\n' y el '\0' */

const char *busca(const char *s, char c);

int main(void)
{
    char buscado[LARGO];
    char texto[LARGO];

    if (fgets(buscado, LARGO, stdin) == NULL || fgets(texto, LARGO, stdin) == NULL)
        return 1;
    texto[strcspn(texto, "\n")] = '\0'; /* quita el '\n' */

    const char *p = busca(texto, buscado[0]);
    /* Escriba aquí "no está" si p es NULL; si no, la posición, p - texto,
       y el texto desde p, como "5: mundo". */
    return 0;
}

/* Escriba aquí la función: la dirección del primer c de s, o NULL. */
const char *busca(const char *s, char c)
{
    return NULL;
}
