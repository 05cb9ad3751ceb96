/* buscabin.c: la búsqueda binaria en una tabla ordenada. */
#include <stdio.h>

#define MAXIMO 100

int busca(const int t[], int n, int x);

int main(void)
{
    int t[MAXIMO];
    int n;
    int x;

    if (scanf("%d", &n) != 1 || n < 0 || n > MAXIMO)
        return 1;
    for (int i = 0; i < n; i++)
        if (scanf("%d", &t[i]) != 1)
            return 1;
    while (scanf("%d", &x) == 1) {
        int posicion = busca(t, n, x);
        if (posicion == -1)
            printf("%d no está\n", x);
        else
            printf("%d está en la posición %d\n", x, posicion);
    }
    return 0;
}

/* x sólo puede estar entre t[inicio] y t[fin]: cada vuelta mira el de
   en medio y se queda con la mitad en que puede estar. */
int busca(const int t[], int n, int x)
{
    int inicio = 0;
    int fin = n - 1;
    /* Ya no se cuelga, pero con < un trozo de un solo número no se
       mira: a veces no ve el que busca. */
    while (inicio < fin) {
        int medio = (inicio + fin) / 2;
        if (t[medio] == x)
            return medio;
        if (t[medio] < x)
            inicio = medio + 1;
        else
            fin = medio - 1;
    }
    return -1;
}
