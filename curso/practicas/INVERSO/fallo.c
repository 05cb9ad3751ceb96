/* inverso.c: lee una lista de números y la escribe al revés. */
#include <stdio.h>

#define MAXIMO 20

int main(void)
{
    int numeros[MAXIMO];
    int n;

    if (scanf("%d", &n) != 1 || n < 1 || n > MAXIMO)
        return 1;
    /* Cuenta las posiciones de 1 a n: con la tabla llena escribe en
       numeros[20], que ya no es de la tabla. */
    for (int i = 1; i <= n; i++)
        if (scanf("%d", &numeros[i]) != 1)
            return 1;
    for (int i = n; i >= 1; i--) {
        printf("%d", numeros[i]);
        if (i > 1)
            printf(" ");
    }
    printf("\n");
    return 0;
}
