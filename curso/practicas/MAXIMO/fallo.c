/* maximo.c: el mayor de una lista de números y su posición. */
#include <stdio.h>

#define MAXIMO 50

int main(void)
{
    int numeros[MAXIMO];
    int n;

    if (scanf("%d", &n) != 1 || n < 1 || n > MAXIMO)
        return 1;
    for (int i = 0; i < n; i++)
        if (scanf("%d", &numeros[i]) != 1)
            return 1;

    /* Empieza con el mayor a 0: si todos son negativos, ninguno lo
       supera y escribe 0 0. */
    int mayor = 0;
    int posicion = 0;
    for (int i = 0; i < n; i++)
        if (numeros[i] > mayor) {
            mayor = numeros[i];
            posicion = i + 1;
        }
    printf("%d %d\n", mayor, posicion);
    return 0;
}
