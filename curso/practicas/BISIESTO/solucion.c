/*
 * Reads a year and prints whether it is leap: 2000 is, 1900 is not.
 */
#include <stdio.h>

int main(void)
{
    int anio;

    if (scanf("%d", &anio) != 1)
        return 1;

    if ((anio % 4 == 0 && anio % 100 != 0) || anio % 400 == 0)
        printf("%d es bisiesto\n", anio);
    else
        printf("%d no es bisiesto\n", anio);
    return 0;
}
