/*
 *  ORDENA.C - Comparación entre técnicas de ordenación.
 *
 *  Llena una tabla con 200 números al azar y la ordena con el método
 *  elegido. Ordenar 200 números lleva millonésimas de segundo, menos de
 *  lo que clock() llega a distinguir: por eso se ordenan una y otra vez,
 *  cada vez una copia nueva de los mismos números, hasta que pasa al
 *  menos una quinta de segundo, y se reparte el tiempo entre las veces.
 *  Cuenta también las comparaciones y los movimientos de datos de una
 *  ordenación. Escribe directamente en la consola (conio.h) y lee las
 *  teclas de función del teclado.
 */

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <conio.h>
#include <dos.h>

#define CUANTOS 200
#define F1 1059
#define F6 1064
#define CADA 10             /* ordenaciones entre dos lecturas del reloj */

double valores[CUANTOS];    /* los números sacados al azar */
double copia[CUANTOS];      /* la copia que se ordena cada vez */
char texto[80];
long comparaciones, movimientos;    /* los de una ordenación */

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

/* Una tecla: su código; si es especial, 1000 más el de exploración. */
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
        a[i] = rand() % 32768 / 100.0;      /* de 0.00 a 327.67 */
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

/* Comparan dos datos, y cuentan la comparación. */
int menor(double x, double y)
{
    comparaciones++;
    return x < y;
}

int mayor(double x, double y)
{
    comparaciones++;
    return x > y;
}

/* Cada intercambio son tres movimientos: a[i] a x, a[m] a a[i], x a a[m]. */
void seleccion(double a[], int n)
{
    int i, j, m;
    double x;

    for (i = 0; i < n; i++) {
        m = i;
        for (j = i + 1; j < n; j++)
            if (menor(a[j], a[m]))
                m = j;
        x = a[i];
        a[i] = a[m];
        a[m] = x;
        movimientos += 3;
    }
}

void insercion(double a[], int n)
{
    int i, j;
    double x;

    for (i = 1; i < n; i++) {
        x = a[i];
        for (j = i; j > 0 && mayor(a[j - 1], x); j--) {
            a[j] = a[j - 1];
            movimientos++;
        }
        a[j] = x;
        movimientos += 2;           /* x = a[i] y a[j] = x */
    }
}

void burbuja(double a[], int n)
{
    int i, cambios;
    double x;

    do {
        cambios = 0;
        for (i = 1; i < n; i++)
            if (menor(a[i], a[i - 1])) {
                x = a[i];
                a[i] = a[i - 1];
                a[i - 1] = x;
                movimientos += 3;
                cambios = 1;
            }
    } while (cambios);
}

void shell(double a[], int n)
{
    int h, i, j;
    double x;

    for (h = 1; h < n; h = 3 * h + 1)
        ;
    while ((h /= 3) > 0)
        for (i = h; i < n; i++) {
            x = a[i];
            for (j = i; j - h >= 0 && mayor(a[j - h], x); j -= h) {
                a[j] = a[j - h];
                movimientos++;
            }
            a[j] = x;
            movimientos += 2;
        }
}

/* qsort() mueve los datos por su cuenta: sólo se cuentan sus llamadas
   a esta función. */
int compara_reales(const void *a, const void *b)
{
    double x = *(const double *) a, y = *(const double *) b;

    comparaciones++;
    return x > y ? 1 : x < y ? -1 : 0;
}

void rapida(double a[], int n)
{
    qsort(a, n, sizeof a[0], compara_reales);
}

/* Ordena copias de los valores una y otra vez hasta que pasa al menos
   una quinta de segundo de proceso, y devuelve lo que tarda una. La
   diferencia de tics va en 64 bits: clock() suele contar millonésimas,
   y 32 bits se agotan en 36 minutos. */
double cronometra(void (*ordena)(double a[], int n))
{
    clock_t inicio;
    long long tics;
    long veces = 0;
    int k;

    inicio = clock();
    do {
        for (k = 0; k < CADA; k++) {
            memcpy(copia, valores, sizeof valores);
            comparaciones = movimientos = 0;
            ordena(copia, CUANTOS);
        }
        veces += CADA;
        tics = (long long) clock() - inicio;
    } while (tics < CLOCKS_PER_SEC / 5);
    return (double) tics / CLOCKS_PER_SEC / veces;
}

int main(void)
{
    int tecla;
    double segundos = 0;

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
        switch (tecla) {
        case F1:
            cputs("Ordenación por selección en curso...");
            segundos = cronometra(seleccion);
            break;
        case F1 + 1:
            cputs("Ordenación por inserción en curso...");
            segundos = cronometra(insercion);
            break;
        case F1 + 2:
            cputs("Ordenación por burbuja en curso...");
            segundos = cronometra(burbuja);
            break;
        case F1 + 3:
            cputs("Ordenación Shell en curso...");
            segundos = cronometra(shell);
            break;
        case F1 + 4:
            cputs("Ordenación Quicksort en curso...");
            segundos = cronometra(rapida);
            break;
        }
        sprintf(texto, "ejecutado en %.7f segundos.\r\n", segundos);
        cputs(texto);
        if (tecla == F1 + 4)
            sprintf(texto, "Comparaciones: %ld\r\n", comparaciones);
        else
            sprintf(texto, "Comparaciones: %ld   Movimientos: %ld\r\n",
                    comparaciones, movimientos);
        cputs(texto);
        muestra_valores(copia, CUANTOS);
    }
    clrscr();
    cursor_visible(1);
    return 0;
}
