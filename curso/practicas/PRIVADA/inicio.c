/* privada.c: cuántas palabras tiene cada línea. */
#include <stdio.h>
#include <string.h>

#define LARGO 202 /* 200 caracteres, el '\n' y el '\0' */

/* Escriba aquí los prototipos de es_blanco() y cuenta_palabras(). */

int main(void)
{
    char linea[LARGO];

    while (fgets(linea, LARGO, stdin) != NULL) {
        linea[strcspn(linea, "\n")] = '\0'; /* quita el '\n' */
        /* Cambie el 0 por la llamada cuenta_palabras(linea). */
        printf("%d\n", 0);
    }
    return 0;
}

/* Escriba aquí las dos funciones. */
