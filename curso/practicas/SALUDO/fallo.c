/*
 * Writes a greeting with two printf calls and reads no input.
 */
#include <stdio.h>

int main(void)
{
    printf("¡Hola, mundo!");
    printf("Este es mi primer programa en C.\n");
    return 0;
}
