/* grados.c: de grados Celsius a Fahrenheit. Tiene un fallo: búsquelo. */
#include <stdio.h>

int main(void)
{
    double c, f;

    if (scanf("%lf", &c) != 1)
        return 1;
    f = 9 / 5 * c + 32;
    printf("%.1f\n", f);
    return 0;
}
