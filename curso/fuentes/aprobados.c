/*
 *  APROBADOS.C - Cuenta cuántas notas
 *  llegan al aprobado, el 5.
 *
 *  Tiene un fallo: con estas notas
 *  escribe 2, y aprueban 3. Búsquelo
 *  paso a paso.
 */

#include <stdio.h>

int aprobados(const int notas[], int n)
{
    int cuenta = 0;

    for (int i = 0; i < n; i++)
        if (notas[i] > 5)
            cuenta++;
    return cuenta;
}

int main(void)
{
    int notas[5] = {7, 4, 5, 9, 3};
    int n = aprobados(notas, 5);

    printf("Aprueban %d de 5\n", n);
    return 0;
}
