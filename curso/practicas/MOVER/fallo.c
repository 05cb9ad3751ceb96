/* mover.c - Unos puntos del plano, movidos todos lo mismo.
   Lea dx y dy, y después puntos (x y) hasta el final de la entrada;
   escriba cada punto movido como (x, y). */
#include <stdio.h>

struct punto {
    int x;
    int y;
};

/* Recibe la dirección, pero copia el punto en q y mueve la copia: el
   punto de main() sigue donde estaba. */
void mover(struct punto *p, int dx, int dy)
{
    struct punto q = *p;

    q.x = q.x + dx;
    q.y = q.y + dy;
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
