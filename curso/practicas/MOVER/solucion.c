/* mover.c - Unos puntos del plano, movidos todos lo mismo.
   Lea dx y dy, y después puntos (x y) hasta el final de la entrada;
   escriba cada punto movido como (x, y). */
#include <stdio.h>

struct punto {
    int x;
    int y;
};

/* Mueve el punto al que apunta p dx hacia la derecha y dy hacia
   arriba: con su dirección, cambia el punto de quien la llama. */
void mover(struct punto *p, int dx, int dy)
{
    p->x = p->x + dx;
    p->y = p->y + dy;
}

int main(void)
{
    int dx, dy;
    struct punto p;

    if (scanf("%d %d", &dx, &dy) != 2)
        return 1;
    while (scanf("%d %d", &p.x, &p.y) == 2) {
        mover(&p, dx, dy);
        printf("(%d, %d)\n", p.x, p.y);
    }
    return 0;
}
