/* multiplica.c: el producto exacto de dos int. */
#include <stdio.h>

int main(void)
{
    int a, b;

    if (scanf("%d %d", &a, &b) != 2)
        return 1;
    long long producto = (long long) a * b;   /* la cuenta, en long long */
    printf("%lld\n", producto);
    return 0;
}
