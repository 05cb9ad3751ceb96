#include <stdio.h>

int main(void)
{
    /* Escriba aquí, con printf, las dos líneas del saludo. */

    return 0;
}
