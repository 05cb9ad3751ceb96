/* medio.c - El punto que está en medio de dos puntos del plano. */
#include <stdio.h>

struct punto {
    double x;
    double y;
};

/* Escriba aquí la función medio(). */

int main(void)
{
    struct punto a, b;

    if (scanf("%lf %lf %lf %lf", &a.x, &a.y, &b.x, &b.y) != 4)
        return 1;
    /* Cambie a por una llamada a medio(a, b). */
    struct punto m = a;
    printf("(%.1f, %.1f)\n", m.x, m.y);
    return 0;
}
