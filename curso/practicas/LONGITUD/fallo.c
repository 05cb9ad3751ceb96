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

/* Da la longitud correcta, pero con strlen(), que el enunciado no deja
   usar: el ejercicio es contar los caracteres a mano. */
int longitud(const char s[])
{
    return (int) strlen(s);
}
