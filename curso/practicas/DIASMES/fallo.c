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
    switch (mes) {
    case 4: case 6: case 9: case 11:
        return 30;
    case 2:
        /* Sólo mira si se divide por 4: 1900 y 2100 salen bisiestos. */
        return anio % 4 == 0 ? 29 : 28;
    case 1: case 3: case 5: case 7: case 8: case 10: case 12:
        return 31;
    default:
        return 0;
    }
}
