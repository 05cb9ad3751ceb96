/*
 * Reads an integer and chooses a message by switch; 10 has its own case.
 */
#include <stdio.h>

int main(void)
{
    int nota;

    if (scanf("%d", &nota) != 1)
        return 1;

    switch (nota) {
    case 10:
        printf("Sobresaliente\n");
        break;
    /* Faltan los demás casos. */
    default:
        printf("Nota no válida\n");
    }
    return 0;
}
