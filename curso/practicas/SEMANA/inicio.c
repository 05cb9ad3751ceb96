/* semana.c: los días de la semana guardados en los bits de un número. */
#include <stdio.h>

/* Escriba aquí el prototipo de dias(). */

int main(void)
{
    unsigned n;
    char texto[8] = "-------";

    while (scanf("%u", &n) == 1) {
        /* Llame aquí a dias(n, texto). */
        printf("%u: %s\n", n, texto);
    }
    return 0;
}

/* Escriba aquí la función dias(). */
