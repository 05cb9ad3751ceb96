/* desplaza.c: la letra que está n puestos después de otra. */
#include <stdio.h>

int main(void)
{
    int n;
    char letra;

    if (scanf("%d", &n) != 1)
        return 1;
    /* Lea aquí la letra y escriba la que está n puestos después. */

    return 0;
}
