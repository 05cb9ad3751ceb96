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

/* Los caracteres de s antes del '\0' que la termina. */
int longitud(const char s[])
{
    int i = 0;

    while (s[i] != '\0')
        i++;
    return i;
}
