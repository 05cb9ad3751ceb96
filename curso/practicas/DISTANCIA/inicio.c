/* distancia.c: la distancia entre dos puntos del plano. */
#include <stdio.h>

/* Escriba aquí el prototipo de distancia(). */

int main(void)
{
    double x1, y1, x2, y2;

    if (scanf("%lf %lf %lf %lf", &x1, &y1, &x2, &y2) != 4)
        return 1;
    /* Cambie el 0.0 por una llamada a distancia(x1, y1, x2, y2). */
    printf("%.2f\n", 0.0);
    return 0;
}

/* Escriba aquí la función distancia(). */
