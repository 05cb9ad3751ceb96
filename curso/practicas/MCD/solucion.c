/* mcd.c: el máximo común divisor de dos números, con la regla de Euclides. */
#include <stdio.h>

int mcd(int a, int b);

int main(void)
{
    int a, b;

    if (scanf("%d %d", &a, &b) != 2)
        return 1;
    printf("%d\n", mcd(a, b));
    return 0;
}

/* mcd(a, 0) es a; si no, el de b y el resto de a entre b. */
int mcd(int a, int b)
{
    if (b == 0)
        return a;
    return mcd(b, a % b);
}
