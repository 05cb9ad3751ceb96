/* gato.c: un gato dibujado con letras. */
#include <stdio.h>

int main(void)
{
    /* Dibuje aquí el gato, una línea en cada printf. */

    return 0;
}
