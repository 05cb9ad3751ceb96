/* potencia.c: lee una base y un exponente y escribe la potencia. */
#include <stdio.h>

/* Escriba aquí el prototipo de la función potencia(). */

int main(void)
{
    int base, exponente;

    if (scanf("%d %d", &base, &exponente) != 2)
        return 1;
    /* Cambie el 0L por una llamada a potencia(base, exponente). */
    printf("%ld\n", 0L);
    return 0;
}

/* Escriba aquí la función potencia(). */
