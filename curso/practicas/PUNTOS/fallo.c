/* puntos.c - El punto más cercano al origen. */
#include <stdio.h>

struct punto {
    int x;
    int y;
};

/* El cuadrado de la distancia al origen: basta para comparar. */
int distancia2(struct punto p)
{
    return p.x * p.x + p.y * p.y;
}

int main(void)
{
    struct punto p;
    struct punto mejor = {0, 0};
    int hay_puntos = 0;

    while (scanf("%d %d", &p.x, &p.y) == 2) {
        if (!hay_puntos || distancia2(p) <= distancia2(mejor)) {
            mejor = p;
            hay_puntos = 1;
        }
    }
    if (hay_puntos)
        printf("(%d, %d)\n", mejor.x, mejor.y);
    else
        printf("no hay puntos\n");
    return 0;
}
