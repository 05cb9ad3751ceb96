/*
 *  PUNTO.C - Una estructura pasada
 *  por dirección.
 *
 *  mover() recibe la dirección del
 *  punto de main(): con p->x cambia
 *  el campo x de ese punto, no el de
 *  una copia.
 */

#include <stdio.h>

struct punto {
    int x;
    int y;
};

void mover(struct punto *p,
           int dx, int dy)
{
    p->x = p->x + dx;  /* (*p).x */
    p->y = p->y + dy;
}

int main(void)
{
    struct punto a = {1, 2};

    mover(&a, 3, 4);
    printf("(%d, %d)\n", a.x, a.y);
    mover(&a, -1, 0);
    printf("(%d, %d)\n", a.x, a.y);
    return 0;
}
