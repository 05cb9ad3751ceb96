/* multiplica.c: el producto exacto de dos int. */
#include <stdio.h>

int main(void)
{
    int a, b;

    if (scanf("%d %d", &a, &b) != 2)
        return 1;
    /* Escriba aquí el producto de a y b, exacto. */
    printf("%d\n", 0);
    return 0;
}
