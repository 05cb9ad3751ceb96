/* ruta.c: tres líneas con caracteres especiales. */
#include <stdio.h>

int main(void)
{
    /* Escriba aquí, con printf, las tres líneas. */

    return 0;
}
