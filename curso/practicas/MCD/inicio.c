/* mcd.c: el máximo común divisor de dos números, con la regla de Euclides. */
#include <stdio.h>

/* Escriba aquí el prototipo de la función mcd(). */

int main(void)
{
    int a, b;

    if (scanf("%d %d", &a, &b) != 2)
        return 1;
    /* Cambie el 0 por una llamada a mcd(a, b). */
    printf("%d\n", 0);
    return 0;
}

/* Escriba aquí la función mcd(). */
