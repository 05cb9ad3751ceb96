/* arreglo.c: tres líneas que no salen como deben. Busque los fallos. */
#include <stdio.h>

int main(void)
{
    printf("Lunes: 8 horas\n");
    printf("Martes: 100%% libre\n");
    printf("Miércoles: \"ya veremos\"\n");
    return 0;
}
