/* desborda.c: el factorial de un número de 0 a 20. */
#include <stdio.h>

int main(void)
{
    int n;

    if (scanf("%d", &n) != 1 || n < 0 || n > 20) {
        printf("fuera de límites\n");
        return 1;
    }
    /* Sin signo ya no hay comportamiento no definido, pero 32 bits no
       bastan: a partir de 13! el producto se da la vuelta, sin aviso. */
    unsigned producto = 1;
    for (int i = 2; i <= n; i++)
        producto = producto * i;
    printf("%u\n", producto);
    return 0;
}
