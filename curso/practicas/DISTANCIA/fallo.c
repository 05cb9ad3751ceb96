/* distancia.c: la distancia entre dos puntos del plano. */
#include <math.h>
#include <stdio.h>

double distancia(double x1, double y1, double x2, double y2);

int main(void)
{
    double x1, y1, x2, y2;

    if (scanf("%lf %lf %lf %lf", &x1, &y1, &x2, &y2) != 4)
        return 1;
    printf("%.2f\n", distancia(x1, y1, x2, y2));
    return 0;
}

/* Suma los cuadrados, pero se olvida de la raíz: con 0 0 3 4 da 25.00. */
double distancia(double x1, double y1, double x2, double y2)
{
    double dx = x2 - x1;
    double dy = y2 - y1;

    return dx * dx + dy * dy;
}
