#include <stdio.h>

int main(void)
{
    int n;

    if (scanf("%d", &n) != 1)
        return 1;

    /* Escriba aquí las diez líneas con un bucle. Ahora sólo está
       la primera. */
    printf("%d x %d = %d\n", n, 1, n * 1);
    return 0;
}
