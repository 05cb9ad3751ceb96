#include <stdio.h>

int main(void)
{
    int a = 0, b = 0;

    /* Lea aquí a y b con scanf. */

    printf("%d\n", a + b + 1);
    return 0;
}
