/*
 *  PRIMOS.C - Números primos mediante la criba de Eratóstenes.
 *
 *  Se escriben en una tabla todos los números de 2 a 9999 y se tachan
 *  (se ponen a cero) los múltiplos de cada número que siga en pie:
 *  los que quedan son los primos.
 */

#include <stdio.h>
#include <stdlib.h>

#define LIMITE 10000

int criba[LIMITE];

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
    int n, multiplo, desde, hasta, columna;

    printf("\n Números primos mediante criba de Eratóstenes:\n\n");

    printf("un poco de paciencia...");
    for (n = 2; n < LIMITE; n++)
        criba[n] = n;
    for (n = 2; n < LIMITE; n++)
        if (criba[n] != 0)
            for (multiplo = 2 * n; multiplo < LIMITE; multiplo += n)
                criba[multiplo] = 0;
    printf("\n\n");

    for (;;) {
        printf("Muestra los números primos a partir de   : ");
        desde = leer_entero(2, LIMITE - 1);
        printf("Hasta (igual que el anterior para salir) : ");
        hasta = leer_entero(2, LIMITE - 1);
        if (hasta <= desde)
            break;

        printf("\n");
        columna = 0;
        for (n = desde; n <= hasta; n++)
            if (criba[n] != 0) {
                if (columna > 70) {
                    printf("\n");
                    columna = 0;
                } else if (columna > 0) {
                    printf(", ");
                    columna += 2;
                }
                columna += printf("%d", n);
            }
        printf("\n\n");
    }
    return 0;
}
