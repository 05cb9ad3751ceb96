/* arreglo.c: tres líneas que no salen como deben. Busque los fallos. */
#include <stdio.h>

int main(void)
{
    printf("Lunes: 8 horas\n");
    /* En printf el % no se escribe con la barra, sino doblado: \% no es
       una secuencia de escape, y el % sigue anunciando un dato. */
    printf("Martes: 100\% libre\n");
    printf("Miércoles: \"ya veremos\"\n");
    return 0;
}
