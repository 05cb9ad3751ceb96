/* desborda.c: el factorial de un número de 0 a 20. Tiene un fallo. */
#include <stdio.h>

int main(void)
{
    int n;

    if (scanf("%d", &n) != 1 || n < 0 || n > 20) {
        printf("fuera de límites\n");
        return 1;
    }
    int producto = 1;
    for (int i = 2; i <= n; i++)
        producto = producto * i;
    printf("%d\n", producto);
    return 0;
}
