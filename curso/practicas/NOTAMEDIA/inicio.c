/* notamedia.c: la media de unas notas, con dos decimales. Tiene un
   fallo. */
#include <stdio.h>

int main(void)
{
    int nota;
    int suma = 0;
    int cuantas = 0;

    while (scanf("%d", &nota) == 1) {
        suma = suma + nota;
        cuantas++;
    }
    if (cuantas == 0) {
        printf("no hay notas\n");
        return 0;
    }
    double media = suma / cuantas;
    printf("%.2f\n", media);
    return 0;
}
