/* espacios.c: copia la entrada con un solo espacio donde había varios. */
#include <stdio.h>

int main(void)
{
    /* Si anterior empieza siendo un espacio, se pierden todos los
       espacios del principio de la entrada, también el primero. */
    int c, anterior = ' ';

    while ((c = getchar()) != EOF) {
        if (c != ' ' || anterior != ' ')
            putchar(c);
        anterior = c;
    }
    return 0;
}
