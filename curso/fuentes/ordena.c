/*
 *  ORDENA.C - Comparación entre técnicas de ordenación.
 *
 *  Llena una tabla con 200 números al azar, la ordena con el método
 *  elegido y mide el tiempo con clock(). Escribe directamente en la
 *  consola (conio.h) y lee las teclas de función del teclado.
 */

#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <conio.h>
#include <dos.h>

#define CUANTOS 200
#define F1 1059
#define F6 1064

double valores[CUANTOS];
char texto[80];

/* Oculta o muestra el cursor con el servicio de vídeo de la BIOS. */
void cursor_visible(int visible)
{
    static unsigned char inicio = 6, final = 7;
    static int esta_visible = 1;
    union REGS r;

    if (visible == esta_visible)
        return;
    if (!visible) {
        r.h.ah = 3;                 /* lee la forma del cursor */
        r.h.bh = 0;
        int86(0x10, &r, &r);
        inicio = r.h.ch;
        final = r.h.cl;
        r.h.ch = 0x20;              /* el bit 5 lo oculta */
    } else
        r.h.ch = inicio;
    r.h.ah = 1;
    r.h.cl = final;
    int86(0x10, &r, &r);
    esta_visible = visible;
}

/* Una tecla: su código, o 1000 más el código de exploración si es especial. */
int lee_tecla(int mostrar)
{
    int c;

    if (mostrar)
        cursor_visible(1);
    c = getch();
    if (c == 0)
        c = 1000 + getch();
    if (mostrar)
        cursor_visible(0);
    return c;
}

void vacia_teclado(void)
{
    while (kbhit())
        getch();
}

void espera_return(void)
{
    vacia_teclado();
    cputs("\r\nPulse Return para continuar: ");
    while (lee_tecla(1) != 13)
        putch('\a');
}

void llena_al_azar(double a[], int n)
{
    int i;

    for (i = 0; i < n; i++)
        a[i] = rand() / 100.0;
}

/* Once valores por línea: se pasa de línea antes de la columna 73. */
void muestra_valores(double a[], int n)
{
    int i;

    for (i = 0; i < n; i++) {
        sprintf(texto, "%7.2f", a[i]);
        if (wherex() > 72)
            cputs("\r\n");
        cputs(texto);
    }
    cputs("\r\n");
    espera_return();
}

void seleccion(double a[], int n)
{
    int i, j, m;
    double x;

    cputs("Ordenación por selección en curso...");
    for (i = 0; i < n; i++) {
        m = i;
        for (j = i + 1; j < n; j++)
            if (a[j] < a[m])
                m = j;
        x = a[i];
        a[i] = a[m];
        a[m] = x;
    }
}

void insercion(double a[], int n)
{
    int i, j;
    double x;

    cputs("Ordenación por inserción en curso...");
    for (i = 1; i < n; i++) {
        x = a[i];
        for (j = i; j > 0 && a[j - 1] > x; j--)
            a[j] = a[j - 1];
        a[j] = x;
    }
}

void burbuja(double a[], int n)
{
    int i, cambios;
    double x;

    cputs("Ordenación por burbuja en curso...");
    do {
        cambios = 0;
        for (i = 1; i < n; i++)
            if (a[i] < a[i - 1]) {
                x = a[i];
                a[i] = a[i - 1];
                a[i - 1] = x;
                cambios = 1;
            }
    } while (cambios);
}

void shell(double a[], int n)
{
    int h, i, j;
    double x;

    cputs("Ordenación Shell en curso...");
    for (h = 1; h < n; h = 3 * h + 1)
        ;
    while ((h /= 3) > 0)
        for (i = h; i < n; i++) {
            x = a[i];
            for (j = i; j - h >= 0 && a[j - h] > x; j -= h)
                a[j] = a[j - h];
            a[j] = x;
        }
}

int compara_reales(const void *a, const void *b)
{
    double x = *(const double *) a, y = *(const double *) b;

    return x > y ? 1 : x < y ? -1 : 0;
}

void rapida(double a[], int n)
{
    cputs("Ordenación Quicksort en curso...");
    qsort(a, n, sizeof a[0], compara_reales);
}

int main(void)
{
    int tecla;
    long inicio, final;

    srand((unsigned) time(NULL));
    cursor_visible(0);
    for (;;) {
        clrscr();
        vacia_teclado();
        cputs("\r\n\n\n\n- Comparación entre técnicas de ordenación -\r\n\n"
              "  F1) Ordenación por selección\r\n"
              "  F2) Ordenación por inserción\r\n"
              "  F3) Burbuja\r\n"
              "  F4) Shell\r\n"
              "  F5) Quicksort\r\n"
              "  F6) Salir\r\n\n"
              "Seleccione F1..F6: ");
        while ((tecla = lee_tecla(1)) < F1 || tecla > F6)
            putch('\a');
        if (tecla == F6)
            break;

        llena_al_azar(valores, CUANTOS);
        clrscr();
        cputs("Extracción aleatoria de datos para ordenar:\r\n\n");
        muestra_valores(valores, CUANTOS);

        clrscr();
        inicio = clock();
        switch (tecla) {
        case F1: seleccion(valores, CUANTOS); break;
        case F1 + 1: insercion(valores, CUANTOS); break;
        case F1 + 2: burbuja(valores, CUANTOS); break;
        case F1 + 3: shell(valores, CUANTOS); break;
        case F1 + 4: rapida(valores, CUANTOS); break;
        }
        final = clock();
        sprintf(texto, "ejecutado en %3.2f segundos.\r\n\n",
                (double) (final - inicio) / CLOCKS_PER_SEC);
        cputs(texto);
        muestra_valores(valores, CUANTOS);
    }
    clrscr();
    cursor_visible(1);
    return 0;
}
