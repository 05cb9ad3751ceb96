/*
 * Turns an integer mark into a word; stacked labels share one printf, so 5 and 6 both give
 * Aprobado, and values outside 0 to 10 reach default.
 */
#include <stdio.h>

int main(void)
{
    int nota;

    if (scanf("%d", &nota) != 1)
        return 1;

    switch (nota) {
    case 0: case 1: case 2: case 3: case 4:
        printf("Suspenso\n");
        break;
    case 5: case 6:
        printf("Aprobado\n");
        break;
    case 7: case 8:
        printf("Notable\n");
        break;
    case 9: case 10:
        printf("Sobresaliente\n");
        break;
    default:
        printf("Nota no válida\n");
    }
    return 0;
}
