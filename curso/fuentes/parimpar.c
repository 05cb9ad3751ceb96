/*
 *  PARIMPAR.C - Subdivisión de los números en pares e impares.
 *
 *  Lee hasta diez números y los separa en dos listas: los que dan
 *  resto 0 al dividirlos por 2 (pares) y los que dan resto 1 (impares).
 */

#include <stdio.h>
#include <stdlib.h>

#define MAXIMO 10

/* Lee un entero entre dos límites; insiste hasta que el dato es válido. */
int leer_entero(int minimo, int maximo)
{
    int numero, leidos, c;

    for (;;) {
        leidos = scanf("%d", &numero);
        if (leidos == EOF) {            /* no hay más datos: se acabó */
            printf("\n");
            exit(1);
        }
        do                              /* descarta el resto de la línea */
            c = getchar();
        while (c != '\n' && c != EOF);
        if (leidos == 1 && numero >= minimo && numero <= maximo)
            return numero;
        printf("Debe introducir un entero comprendido entre %d y %d: \a",
               minimo, maximo);
    }
}

/* Escribe los números con el resto indicado, separados por comas. */
void lista(int numeros[], int cuantos, int resto)
{
    int i, ninguno = 1;

    for (i = 0; i < cuantos; i++)
        if (numeros[i] % 2 == resto) {
            if (!ninguno)
                printf(", ");
            printf("%d", numeros[i]);
            ninguno = 0;
        }
    if (ninguno)
        printf("Ninguno.");
    printf("\n");
}

int main(void)
{
    int numeros[MAXIMO], cuantos, i;

    printf("\n Subdivisión de los números en pares e impares:\n\n");
    printf("¿Cuántos números desea introducir (%d-%d)? ", 1, MAXIMO);
    cuantos = leer_entero(1, MAXIMO);
    printf("\n");

    for (i = 0; i < cuantos; i++) {
        printf("Número %d: ", i + 1);
        numeros[i] = leer_entero(0, 3276);
    }

    printf("\nHa introducido los siguientes números pares:\n\n ");
    lista(numeros, cuantos, 0);
    printf("\nHa introducido los siguientes números impares:\n\n ");
    lista(numeros, cuantos, 1);
    return 0;
}
