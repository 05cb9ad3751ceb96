/* inverso.c: lee una lista de números y la escribe al revés. */
#include <stdio.h>

#define MAXIMO 20

int main(void)
{
    int numeros[MAXIMO];
    int n;

    if (scanf("%d", &n) != 1 || n < 1 || n > MAXIMO)
        return 1;
    for (int i = 0; i < n; i++)
        if (scanf("%d", &numeros[i]) != 1)
            return 1;
    for (int i = n - 1; i >= 0; i--) {
        printf("%d", numeros[i]);
        if (i > 0)
            printf(" ");
    }
    printf("\n");
    return 0;
}
