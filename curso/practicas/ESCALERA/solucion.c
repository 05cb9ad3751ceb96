/* escalera.c: una escalera de asteriscos. */
#include <stdio.h>

int main(void)
{
    int n;

    if (scanf("%d", &n) != 1)
        return 1;
    for (int i = 1; i <= n; i++) {
        for (int j = 1; j <= i; j++)   /* i asteriscos en la línea i */
            printf("*");
        printf("\n");
    }
    return 0;
}
