/*
 * Reads a number of seconds; integer division gives the whole hours, so 7325 / 3600 is 2.
 */
#include <stdio.h>

int main(void)
{
    int total;

    if (scanf("%d", &total) != 1)
        return 1;
    int horas = total / 3600;
    int minutos = total / 60;
    int segundos = total % 60;
    printf("%d h %d min %d s\n", horas, minutos, segundos);
    return 0;
}
