/* desborda.c: el factorial de un número de 0 a 20. */
#include <stdio.h>

int main(void)
{
    int n;

    if (scanf("%d", &n) != 1 || n < 0 || n > 20) {
        printf("fuera de límites\n");
        return 1;
    }
    unsigned long long producto = 1;
    for (int i = 2; i <= n; i++)
        producto = producto * i;
    printf("%llu\n", producto);
    return 0;
}
