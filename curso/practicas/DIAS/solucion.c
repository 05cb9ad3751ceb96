/* dias.c: el nombre de cada día de la semana, por su número. */
#include <stdio.h>

const char *nombre_dia(int n);

int main(void)
{
    int n;

    while (scanf("%d", &n) == 1)
        printf("%s\n", nombre_dia(n));
    return 0;
}

/* El nombre del día n, del 1 (lunes) al 7 (domingo); "no hay" si no lo
   es. Los literales duran todo el programa: su dirección vale siempre. */
const char *nombre_dia(int n)
{
    if (n == 1)
        return "lunes";
    if (n == 2)
        return "martes";
    if (n == 3)
        return "miércoles";
    if (n == 4)
        return "jueves";
    if (n == 5)
        return "viernes";
    if (n == 6)
        return "sábado";
    if (n == 7)
        return "domingo";
    return "no hay";
}
