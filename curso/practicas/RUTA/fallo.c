/* ruta.c: tres líneas con caracteres especiales. */
#include <stdio.h>

int main(void)
{
    printf("Carpeta: \"C:\\curso\\c\"\n");
    printf("Avance: 25%% hecho, 75%% por hacer\n");
    /* Con \n sin doblar la barra, printf salta de línea en vez de
       escribir la barra y la n. */
    printf("Fin: \n es un salto de línea\n");
    return 0;
}
