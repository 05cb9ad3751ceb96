/*
 *  ESPIRAL.C - Espirales al azar.
 *
 *  Cada espiral parte del centro: en cada paso la dirección gira un
 *  ángulo fijo y el radio crece un poco. La dirección se gira con la
 *  fórmula del coseno y el seno de una suma, sin llamar a cos() y sin()
 *  en cada paso.
 */

#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <math.h>
#include <conio.h>
#include <graphics.h>

int maxcolor, cx, cy;
double aspecto, grados;

void espiral(void)
{
    double paso, crece, radio, limite, coseno, seno, c, s, auxiliar;
    int x, y;

    limite = cy * 2.5;
    paso = (rand() % 3600) / 10.0 * grados;     /* de 0 a 359,9 grados */
    crece = (rand() % 200) / 100.0 + 1;         /* de 1 a 2,99 puntos */
    c = cos(paso);
    s = sin(paso);
    setcolor(rand() % maxcolor + 1);
    cleardevice();
    moveto(cx, cy);

    coseno = 1;
    seno = 0;
    for (radio = 0; radio < limite; radio += crece) {
        auxiliar = coseno;
        coseno = coseno * c - seno * s;
        seno = seno * c + auxiliar * s;
        x = cx + (int) floor(radio * coseno * aspecto + 0.5);
        y = cy + (int) floor(radio * seno + 0.5);
        lineto(x, y);
    }
}

int main(void)
{
    int adaptador = DETECT, modo;
    time_t hasta;

    initgraph(&adaptador, &modo, "");
    if (graphresult() < 0) {
        cputs("\r\n- No se pueden utilizar los gráficos de este ordenador.");
        exit(1);
    }
    maxcolor = getmaxcolor();
    cx = (getmaxx() + 1) / 2;
    cy = (getmaxy() + 1) / 2;
    aspecto = ((double) (getmaxx() + 1) / (getmaxy() + 1)) / (4.0 / 3.0);
    grados = 4 * atan(1) / 180;
    srand((unsigned) time(NULL));

    while (kbhit())
        getch();
    while (!kbhit()) {
        espiral();
        hasta = time(NULL) + 3;
        while (!kbhit() && time(NULL) < hasta)
            ;
    }
    if (kbhit())
        getch();
    closegraph();
    return 0;
}
