/* medio.c - El punto que está en medio de dos puntos del plano. */
#include <stdio.h>

struct punto {
    double x;
    double y;
};

/* Sin paréntesis, / se hace antes que +: sólo divide b.x y b.y. */
struct punto medio(struct punto a, struct punto b)
{
    struct punto m;

    m.x = a.x + b.x / 2;
    m.y = a.y + b.y / 2;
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
