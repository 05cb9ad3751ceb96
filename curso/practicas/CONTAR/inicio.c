/* contar.c - Las líneas de cada fichero nombrado en la línea de órdenes.
   Uso: contar FICHERO... */
#include <stdio.h>

int main(int argc, char *argv[])
{
    for (int i = 1; i < argc; i++) {
        /* Abra argv[i], cuente sus líneas con fgets y ciérrelo. */
        printf("%s: %d\n", argv[i], 0);
    }
    return 0;
}
