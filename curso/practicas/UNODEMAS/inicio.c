/* unodemas.c: el día más caluroso de una semana. Tiene un fallo. */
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
    int mayor = 0; /* el día de la más alta, contando desde 0 */
    for (int i = 1; i <= DIAS; i++)
        if (t[i] > t[mayor])
            mayor = i;
    printf("%d el día %d\n", t[mayor], mayor + 1);
    return 0;
}
