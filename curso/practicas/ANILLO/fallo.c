/* anillo.c: una cola de enteros que usa su tabla como un anillo. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define TAMANO 8

/* La cola: sólo la ven las funciones de este fichero. Tras
   datos[TAMANO - 1] sigue datos[0]. */
static int datos[TAMANO];
static int primero = 0; /* la casilla del que lleva más tiempo */
static int cuantos = 0;

int encola(int x);
int desencola(int *x);

int main(void)
{
    char palabra[20];
    int x;

    while (scanf("%19s", palabra) == 1) {
        if (strcmp(palabra, "saca") == 0) {
            if (desencola(&x))
                printf("%d\n", x);
            else
                printf("vacía\n");
        } else if (!encola(atoi(palabra))) {
            printf("llena\n");
        }
    }
    return 0;
}

int encola(int x)
{
    if (cuantos == TAMANO)
        return 0;
    /* Olvida dar la vuelta: tras sacar unos y meter otros, el hueco
       pasa de datos[7] y se escribe fuera de la tabla. */
    datos[primero + cuantos] = x;
    cuantos++;
    return 1;
}

int desencola(int *x)
{
    if (cuantos == 0)
        return 0;
    *x = datos[primero];
    primero = (primero + 1) % TAMANO;
    cuantos--;
    return 1;
}
