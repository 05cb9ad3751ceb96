/* paridad.c: par o impar. Tiene un fallo: búsquelo. */
#include <stdio.h>

int main(void)
{
    int n;

    if (scanf("%d", &n) != 1)
        return 1;
    if (n % 2 == 0)   /* el resto de un par es 0, tenga el signo que tenga */
        printf("%d es par\n", n);
    else
        printf("%d es impar\n", n);
    return 0;
}
