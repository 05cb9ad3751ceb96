/*
 * Prints a greeting on two lines, each ended by its own newline.
 */
#include <stdio.h>

int main(void)
{
    printf("¡Hola, mundo!\n");
    printf("Este es mi primer programa en C.\n");
    return 0;
}
