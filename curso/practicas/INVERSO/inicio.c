/* inverso.c: lee una lista de números y la escribe al revés. */
#include <stdio.h>

#define MAXIMO 20

int main(void)
{
    int n;

    /* Declare aquí la tabla:  int numeros[MAXIMO]; */

    if (scanf("%d", &n) != 1 || n < 1 || n > MAXIMO)
        return 1;
    /* Lea aquí los n números en la tabla numeros. */

    /* Escríbalos aquí del último al primero, separados por un espacio. */

    printf("\n");
    return 0;
}
