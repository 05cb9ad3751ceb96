/* medio.c - El punto que está en medio de dos puntos del plano. */
#include <stdio.h>

struct punto {
    double x;
    double y;
};

/* El punto medio de a y b: cada coordenada, la media de las dos. */
struct punto medio(struct punto a, struct punto b)
{
    struct punto m;

    m.x = (a.x + b.x) / 2;
    m.y = (a.y + b.y) / 2;
    return m;
}

int main(void)
{
    struct punto a, b;

    if (scanf("%lf %lf %lf %lf", &a.x, &a.y, &b.x, &b.y) != 4)
        return 1;
    struct punto m = medio(a, b);
    printf("(%.1f, %.1f)\n", m.x, m.y);
    return 0;
}
