/*
 *  REBOTE.C - Un punto que rebota en los bordes de la pantalla.
 *
 *  El punto avanza en diagonal dejando su rastro; en cada borde cambia
 *  de sentido, y cada 50 pasos cambia de color. El color 0 es el del
 *  fondo: durante esos 50 pasos el punto borra lo que encuentra.
 */

#include <stdio.h>
#include <stdlib.h>
#include <conio.h>
#include <graphics.h>

void rebota(void)
{
    int x = 0, y = 0, dx = 1, dy = 1;
    int maxx = getmaxx(), maxy = getmaxy(), maxcolor = getmaxcolor();
    int color = maxcolor, pasos = 0;

    while (kbhit())
        getch();
    while (!kbhit()) {
        putpixel(x, y, color);
        /* En una esquina se invierten los dos sentidos a la vez. */
        if (x == maxx && dx == 1)
            dx = -1;
        else if (x == 0 && dx == -1)
            dx = 1;
        if (y == maxy && dy == 1)
            dy = -1;
        else if (y == 0 && dy == -1)
            dy = 1;
        x += dx;
        y += dy;
        if (++pasos == 50) {
            pasos = 0;
            color = color == maxcolor ? 0 : color + 1;
        }
    }
    getch();
}

int main(void)
{
    int adaptador = DETECT, modo;

    initgraph(&adaptador, &modo, "");
    if (graphresult() < 0) {
        cputs("\r\n- No se pueden utilizar los gráficos de este ordenador.");
        exit(1);
    }
    rebota();
    closegraph();
    return 0;
}
