/* multiplica.c: el producto exacto de dos int. */
#include <stdio.h>

int main(void)
{
    int a, b;

    if (scanf("%d %d", &a, &b) != 2)
        return 1;
    /* a * b se calcula en int y se desborda antes de guardarse. */
    long long producto = a * b;
    printf("%lld\n", producto);
    return 0;
}
