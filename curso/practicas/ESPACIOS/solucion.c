/* espacios.c: copia la entrada con un solo espacio donde había varios. */
#include <stdio.h>

int main(void)
{
    int c, anterior = '\n';   /* antes del primero, ningún espacio */

    while ((c = getchar()) != EOF) {
        if (c != ' ' || anterior != ' ')
            putchar(c);
        anterior = c;
    }
    return 0;
}
