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
    int m = a > b ? a : b;   /* el mayor de a y b */

    return m > c ? m : c;
}
