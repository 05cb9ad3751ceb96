/* grados.c: de grados Celsius a Fahrenheit. Tiene un fallo: búsquelo. */
#include <stdio.h>

int main(void)
{
    double c, f;

    if (scanf("%lf", &c) != 1)
        return 1;
    /* El cast llega tarde: 9 / 5 ya se ha hecho entre int y vale 1. */
    f = (double) (9 / 5) * c + 32;
    printf("%.1f\n", f);
    return 0;
}
