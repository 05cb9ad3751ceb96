#include <stdio.h>

int main(void)
{
    printf("+-----------------------------+\n");
    /* Faltan las dos líneas del medio y la de abajo. */

    return 0;
}
