/* resumen.c - Cuántos números hay en un fichero, su suma, el menor y
   el mayor, escritos en otro fichero.
   Uso: resumen DATOS RESULTADO */
#include <stdio.h>

int main(int argc, char *argv[])
{
    if (argc != 3) {
        fprintf(stderr, "uso: %s DATOS RESULTADO\n", argv[0]);
        return 1;
    }
    /* 1. Abra argv[1] para leer y lea sus números línea a línea.
       2. Abra argv[2] para escribir ("w") y escriba allí el resumen.
       3. Cierre los dos ficheros. */
    return 0;
}
