/* paridad.c: par o impar. Tiene un fallo: búsquelo. */
#include <stdio.h>

int main(void)
{
    int n;

    if (scanf("%d", &n) != 1)
        return 1;
    if (n % 2 == 1)
        printf("%d es impar\n", n);
    else
        printf("%d es par\n", n);
    return 0;
}
