#include <stdio.h>

int main(void)
{
    int total;
    int horas = 0, minutos = 0, segundos = 0;

    if (scanf("%d", &total) != 1)
        return 1;

    /* Calcule aquí horas, minutos y segundos a partir de total. */

    printf("%d h %d min %d s\n", horas, minutos, segundos);
    return 0;
}
