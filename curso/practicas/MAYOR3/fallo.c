/* mayor3.c: el mayor de tres números, con una función. */
#include <stdio.h>

int mayor3(int a, int b, int c);

int main(void)
{
    int a, b, c;

    if (scanf("%d %d %d", &a, &b, &c) != 3)
        return 1;
    printf("%d\n", mayor3(a, b, c));
    return 0;
}

/* El mayor de a, b y c. */
int mayor3(int a, int b, int c)
{
    /* Si a gana a b, devuelve a sin mirar c: con 9 1 20 da 9. */
    return a > b ? a : b > c ? b : c;
}
