/* escalera.c: una escalera de asteriscos. */
#include <stdio.h>

int main(void)
{
    int n;

    if (scanf("%d", &n) != 1)
        return 1;
    /* Dibuje aquí la escalera: una línea por peldaño. */

    return 0;
}
