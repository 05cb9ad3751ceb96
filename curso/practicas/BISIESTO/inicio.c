#include <stdio.h>

int main(void)
{
    int anio;

    if (scanf("%d", &anio) != 1)
        return 1;

    /* Cambie la condición: ahora dice que ningún año es bisiesto. */
    if (0)
        printf("%d es bisiesto\n", anio);
    else
        printf("%d no es bisiesto\n", anio);
    return 0;
}
