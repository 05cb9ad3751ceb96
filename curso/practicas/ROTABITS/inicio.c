/* rotabits.c: girar los bits de un número hacia la izquierda. */
#include <stdio.h>

/* Escriba aquí el prototipo de rota(). */

int main(void)
{
    unsigned n;
    int k;

    while (scanf("%u %d", &n, &k) == 2) {
        /* Cambie n por la llamada rota(n, k). */
        printf("%u\n", n);
    }
    return 0;
}

/* Escriba aquí la función rota(). */
