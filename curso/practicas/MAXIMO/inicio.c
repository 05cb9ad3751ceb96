/* maximo.c: el mayor de una lista de números y su posición. */
#include <stdio.h>

#define MAXIMO 50

int main(void)
{
    int numeros[MAXIMO];
    int n;

    if (scanf("%d", &n) != 1 || n < 1 || n > MAXIMO)
        return 1;
    for (int i = 0; i < n; i++)
        if (scanf("%d", &numeros[i]) != 1)
            return 1;

    /* Busque aquí el mayor de la tabla y la posición en que aparece
       por primera vez (la primera posición es la 1), y escríbalos. */
    printf("%d %d\n", numeros[0], 0);
    return 0;
}
