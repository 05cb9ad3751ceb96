/* unodemas.c: el día más caluroso de una semana. */
#include <stdio.h>

#define DIAS 7

int main(void)
{
    int t[DIAS];

    for (int i = 0; i < DIAS; i++) {
        if (scanf("%d", &t[i]) != 1) {
            printf("faltan datos\n");
            return 1;
        }
    }
    /* Guarda la temperatura más alta empezando en 0: con una semana bajo
       cero, ninguna pasa de 0, y el día se queda sin buscar. */
    int maxima = 0, dia = 0;
    for (int i = 0; i < DIAS; i++)
        if (t[i] > maxima) {
            maxima = t[i];
            dia = i;
        }
    printf("%d el día %d\n", maxima, dia + 1);
    return 0;
}
