/* gato.c: un gato dibujado con letras. */
#include <stdio.h>

int main(void)
{
    printf("|\\_/|  \"¡Miau!\"\n");
    printf("(o.o)  100%% gato\n");
    printf("/   \\\n");
    return 0;
}
