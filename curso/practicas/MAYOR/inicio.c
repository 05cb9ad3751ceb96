#include <stdio.h>

int main(void)
{
    int a, b;

    if (scanf("%d %d", &a, &b) != 2)
        return 1;

    /* Escriba el mayor, o "Son iguales". */
    printf("%d\n", a);
    return 0;
}
