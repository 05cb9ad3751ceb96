/* anillo.c: una cola de enteros que usa su tabla como un anillo. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Escriba aquí las tres variables de la cola, static. */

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

/* Complete las dos funciones. */
int encola(int x)
{
    (void) x;
    return 0;
}

int desencola(int *x)
{
    (void) x;
    return 0;
}
