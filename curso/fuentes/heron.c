/*
 *  HERON.C - El área de un triángulo con la fórmula de Herón.
 *
 *  Con los tres lados a, b, c y el semiperímetro s = (a + b + c) / 2,
 *  el área es la raíz cuadrada de s (s - a) (s - b) (s - c). Si los
 *  lados no pueden formar un triángulo, ese producto es negativo y su
 *  raíz no es un número real.
 */

#include <stdio.h>
#include <stdlib.h>
#include <math.h>

/* Lee un lado: un entero entre dos límites, devuelto como real. */
double leer_lado(double minimo, double maximo)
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
            return (double) numero;
        printf("Debe introducir un entero comprendido entre %d y %d: \a",
               1, (int) maximo);
    }
}

int main(void)
{
    double a, b, c, perimetro, s, area;

    printf("\n Calcula el área de un triángulo con la fórmula de Herón:\n\n");
    printf("Longitud del primer lado   : ");
    a = leer_lado(0.01, 1000);
    printf("Longitud del segundo lado  : ");
    b = leer_lado(0.01, 1000);
    printf("Longitud del tercer lado   : ");
    c = leer_lado(0.01, 1000);

    perimetro = a + b + c;
    s = perimetro / 2;
    area = sqrt((s - a) * s * (s - b) * (s - c));

    if (area != area)               /* raíz de un negativo: no es un número */
        printf("\nArea del triángulo      : no existe, "
               "esos lados no forman un triángulo\n");
    else
        printf("\nArea del triángulo      : %.2lf\n", area);
    printf("Perímetro del triángulo : %.2lf\n", perimetro);
    return 0;
}
