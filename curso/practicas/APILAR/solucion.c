/* apilar.c: una pila de enteros, con sus datos sólo en este fichero. */
#include <stdio.h>

#define MAXIMO 100

/* La pila: sólo la ven las funciones de este fichero. */
static int datos[MAXIMO];
static int cuantos = 0; /* el de encima está en datos[cuantos - 1] */

int apila(int x);
int desapila(int *x);
int vacia(void);

int main(void)
{
    int n;

    while (scanf("%d", &n) == 1) {
        if (!apila(n)) {
            printf("la pila está llena\n");
            break;
        }
    }
    while (!vacia()) {
        desapila(&n);
        printf("%d\n", n);
    }
    return 0;
}

int apila(int x)
{
    if (cuantos == MAXIMO)
        return 0;
    datos[cuantos] = x;
    cuantos++;
    return 1;
}

int desapila(int *x)
{
    if (cuantos == 0)
        return 0;
    cuantos--;
    *x = datos[cuantos];
    return 1;
}

int vacia(void)
{
    return cuantos == 0;
}
