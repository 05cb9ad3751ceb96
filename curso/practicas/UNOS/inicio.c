/* unos.c: cuántos bits a 1 tiene cada número. */
#include <stdio.h>

/* Escriba aquí el prototipo de cuenta_unos(). */

int main(void)
{
    unsigned n;

    while (scanf("%u", &n) == 1) {
        /* Cambie el 0 por la llamada cuenta_unos(n). */
        printf("%d\n", 0);
    }
    return 0;
}

/* Escriba aquí la función cuenta_unos(). */
