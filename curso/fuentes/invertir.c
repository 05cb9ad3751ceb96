/*
 *  INVERTIR.C - Inversión del orden de los datos.
 *
 *  Lee de 2 a 8 enteros en una tabla y la invierte "en su sitio":
 *  intercambia el primero con el último, el segundo con el penúltimo...
 */

#include <stdio.h>
#include <stdlib.h>

#define MAXIMO 8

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

void muestra(int datos[], int cuantos)
{
    int i;

    for (i = 0; i < cuantos; i++)
        printf(" %d)  %d\n", i + 1, datos[i]);
}

int main(void)
{
    int datos[MAXIMO], cuantos, i, delante, detras, auxiliar;

    printf("\n Inversión del orden de los datos:\n\n");
    printf("¿Cuántos datos desea introducir (%d-%d)? ", 2, MAXIMO);
    cuantos = leer_entero(2, MAXIMO);
    printf("\n");

    for (i = 0; i < cuantos; i++) {
        printf("Dato número %d: ", i + 1);
        datos[i] = leer_entero(-800, 800);
    }

    printf("\nHa introducido los datos en este orden:\n\n");
    muestra(datos, cuantos);

    for (delante = 0, detras = cuantos - 1; delante < detras;
         delante++, detras--) {
        auxiliar = datos[delante];
        datos[delante] = datos[detras];
        datos[detras] = auxiliar;
    }

    printf("\nPero los prefiero al contrario:\n\n");
    muestra(datos, cuantos);
    return 0;
}
