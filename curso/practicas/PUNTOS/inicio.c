/* puntos.c - El punto más cercano al origen.
   Lea puntos (x y) hasta el final de la entrada y escriba el más
   cercano al origen como (x, y); sin puntos, "no hay puntos". */
#include <stdio.h>

struct punto {
    int x;
    int y;
};

int main(void)
{
    struct punto p;

    while (scanf("%d %d", &p.x, &p.y) == 2) {
        /* Compare p con el punto más cercano leído hasta ahora. */
    }
    printf("no hay puntos\n");
    return 0;
}
