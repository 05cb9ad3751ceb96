/* diasmes.c: los días de un mes, con una función. */
#include <stdio.h>

int dias_mes(int mes, int anio);

int main(void)
{
    int mes, anio;

    if (scanf("%d %d", &mes, &anio) != 2)
        return 1;
    printf("%d\n", dias_mes(mes, anio));
    return 0;
}

/* Los días del mes de ese año; 0 si el mes no existe. */
int dias_mes(int mes, int anio)
{
    /* Escriba aquí el cuerpo de la función. */
    return 0;
}
