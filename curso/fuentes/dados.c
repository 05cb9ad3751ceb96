/*
 *  DADOS.C - Lanzamientos de dos dados de seis caras.
 *
 *  Cuenta cuántas veces sale cada suma, de 2 a 12, y dibuja una barra
 *  de '#' por cada suma: las del centro salen más, porque se pueden
 *  formar de más maneras.
 */

#include <stdio.h>
#include <stdlib.h>
#include <time.h>

int leer_entero(int minimo, int maximo)
{
    int numero, leidos, c;

    for (;;) {
        leidos = scanf("%d", &numero);
        if (leidos == EOF) {
            printf("\n");
            exit(1);
        }
        do
            c = getchar();
        while (c != '\n' && c != EOF);
        if (leidos == 1 && numero >= minimo && numero <= maximo)
            return numero;
        printf("Debe introducir un entero comprendido entre %d y %d: \a",
               minimo, maximo);
    }
}

int main(void)
{
    int veces, i, suma, marca, cuenta[13];

    printf("\n Lanzamientos de dos dados de seis caras:\n\n");
    srand((unsigned) time(NULL));

    for (;;) {
        printf("¿Cuántas veces desea lanzar (0 para salir)? ");
        veces = leer_entero(0, 300);
        if (veces == 0)
            break;

        printf("\nEjecuto los lanzamientos...");
        for (suma = 2; suma <= 12; suma++)
            cuenta[suma] = 0;
        for (i = 0; i < veces; i++) {
            suma = rand() % 6 + 1;          /* el primer dado */
            suma += rand() % 6 + 1;         /* y el segundo */
            cuenta[suma]++;
        }
        printf("\n");

        printf("\n");
        for (suma = 2; suma <= 12; suma++) {
            printf("%2d)  %2d  ", suma, cuenta[suma]);
            for (marca = 0; marca < cuenta[suma]; marca++)
                putchar('#');
            printf("\n");
        }
        printf("\n");
    }
    return 0;
}
