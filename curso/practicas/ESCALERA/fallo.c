/* escalera.c: una escalera de asteriscos. */
#include <stdio.h>

int main(void)
{
    int n;

    if (scanf("%d", &n) != 1)
        return 1;
    /* Cuenta las líneas desde 0: la primera sale vacía y la última con
       un asterisco de menos. */
    for (int i = 0; i < n; i++) {
        for (int j = 0; j < i; j++)
            printf("*");
        printf("\n");
    }
    return 0;
}
