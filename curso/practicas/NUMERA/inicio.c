/* numera.c - Las líneas de un fichero, cada una tras su número.
   Uso: numera FICHERO */
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char *argv[])
{
    /* Sin argv[1], explique el uso por stderr y termine con
       EXIT_FAILURE. Abra argv[1]; si no se abre, llame a perror() y
       termine con EXIT_FAILURE. Escriba cada línea tras su número. */
    (void) argc;
    (void) argv;
    return 0;
}
