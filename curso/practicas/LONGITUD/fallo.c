/* longitud.c: la longitud de una línea, contada a mano. */
#include <stdio.h>
#include <string.h>

#define LARGO 202 /* 200 caracteres, el '\n' y el '\0' */

int longitud(const char s[]);

int main(void)
{
    char linea[LARGO];

    if (fgets(linea, LARGO, stdin) == NULL)
        linea[0] = '\0';
    linea[strcspn(linea, "\n")] = '\0'; /* quita el '\n' */
    printf("%d\n", longitud(linea));
    return 0;
}

/* Un punto y coma de más tras el while: el bucle no tiene cuerpo, i no
   avanza, y con una cadena que no está vacía no termina nunca. */
int longitud(const char s[])
{
    int i = 0;

    while (s[i] != '\0');
    i++;
    return i;
}
