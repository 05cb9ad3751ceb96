/*
 * Reads two integers and prints their sum, or ends with status 1 when either cannot be read.
 */
#include <stdio.h>

int main(void)
{
    int a, b;
    if (scanf("%d %d", &a, &b) != 2)
        return 1;
    printf("%d\n", a + b);
    return 0;
}
