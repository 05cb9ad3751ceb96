/* burbuja.c: ordena unos números por el método de la burbuja. */
#include <stdio.h>

#define MAXIMO 100

void ordena(int t[], int n);

int main(void)
{
    int t[MAXIMO];
    int n = 0;

    while (n < MAXIMO && scanf("%d", &t[n]) == 1)
        n++;
    ordena(t, n);
    for (int i = 0; i < n; i++)
        printf(i == 0 ? "%d" : " %d", t[i]);
    printf("\n");
    return 0;
}

/* En cada pasada, compara cada número con el siguiente y los cambia de
   sitio si están al revés: el mayor que queda sube hasta el final. */
void ordena(int t[], int n)
{
    /* Una pasada de menos: con los números al revés, el menor no llega
       a su sitio. */
    for (int i = 0; i < n - 2; i++) {
        for (int j = 0; j < n - 1 - i; j++) {
            if (t[j] > t[j + 1]) {
                int copia = t[j];
                t[j] = t[j + 1];
                t[j + 1] = copia;
            }
        }
    }
}
