/* longitud.c: la longitud de una línea, contada a mano. */
#include <stdio.h>
#include <string.h>

#define LARGO 202 /* 200 caracteres, el '\n' y el '\0' */

/* Escriba aquí el prototipo de longitud(). */

int main(void)
{
    char linea[LARGO];

    if (fgets(linea, LARGO, stdin) == NULL)
        linea[0] = '\0';
    linea[strcspn(linea, "\n")] = '\0'; /* quita el '\n' */
    /* Cambie el 0 por una llamada a longitud(linea). */
    printf("%d\n", 0);
    return 0;
}

/* Escriba aquí la función longitud(). */
