/*
 *  CAMBIA.C - Intercambio de dos
 *  variables por dirección.
 *
 *  intercambia() recibe dónde están
 *  x e y: con * llega a las de main
 *  y las cambia de verdad.
 */

#include <stdio.h>

void intercambia(int *a, int *b)
{
    int copia = *a;  /* es x */
    *a = *b;         /* x = y */
    *b = copia;      /* y = copia */
}

int main(void)
{
    int x = 3;
    int y = 8;

    printf("x = %d, y = %d\n", x, y);
    intercambia(&x, &y);
    printf("x = %d, y = %d\n", x, y);
    return 0;
}
