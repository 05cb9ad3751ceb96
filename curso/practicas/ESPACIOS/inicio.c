/* espacios.c: copia la entrada con un solo espacio donde había varios. */
#include <stdio.h>

int main(void)
{
    int c;

    /* Copie aquí la entrada con getchar() y putchar(). */
    c = getchar();
    putchar(c);
    return 0;
}
