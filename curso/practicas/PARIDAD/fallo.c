/* paridad.c: par o impar. Tiene un fallo: búsquelo. */
#include <stdio.h>

int main(void)
{
    int n, m;

    if (scanf("%d", &n) != 1)
        return 1;
    /* Quita el signo para que el resto sea 1, pero -2147483648 no tiene
       opuesto en un int: -n se desborda. */
    m = n < 0 ? -n : n;
    if (m % 2 == 1)
        printf("%d es impar\n", n);
    else
        printf("%d es par\n", n);
    return 0;
}
