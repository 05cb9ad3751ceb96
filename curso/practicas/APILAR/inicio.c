/* apilar.c: una pila de enteros, con sus datos sólo en este fichero. */
#include <stdio.h>

/* Escriba aquí las dos variables de la pila, static. */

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

/* Complete las tres funciones. */
int apila(int x)
{
    (void) x;
    return 0;
}

int desapila(int *x)
{
    (void) x;
    return 0;
}

int vacia(void)
{
    return 1;
}
