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
    if (p == NULL)
        printf("no está\n");
    else
        printf("%td: %s\n", p - texto, p);
    return 0;
}

/* Avanza hasta el primer c, pero si no está devuelve la dirección del
   '\0' del final en lugar de NULL. */
const char *busca(const char *s, char c)
{
    const char *p = s;

    while (*p != '\0' && *p != c)
        p++;
    return p;
}
