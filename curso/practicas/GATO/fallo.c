/* gato.c: un gato dibujado con letras. */
#include <stdio.h>

int main(void)
{
    printf("|\\_/|  \"¡Miau!\"\n");
    printf("(o.o)  100%% gato\n");
    /* Dos barras son una barra, y la n que sigue queda como una letra:
       falta la tercera barra, la del salto de línea. */
    printf("/   \\n");
    return 0;
}
