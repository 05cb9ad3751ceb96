/* dias.c: el nombre de cada día de la semana, por su número. */
#include <stdio.h>
#include <string.h>

const char *nombre_dia(int n);

int main(void)
{
    int n;

    while (scanf("%d", &n) == 1)
        printf("%s\n", nombre_dia(n));
    return 0;
}

/* El nombre del día n, del 1 (lunes) al 7 (domingo); "no hay" si no lo
   es. Pero devuelve la dirección de una tabla local. */
const char *nombre_dia(int n)
{
    char nombre[12];

    if (n == 1)
        strcpy(nombre, "lunes");
    else if (n == 2)
        strcpy(nombre, "martes");
    else if (n == 3)
        strcpy(nombre, "miércoles");
    else if (n == 4)
        strcpy(nombre, "jueves");
    else if (n == 5)
        strcpy(nombre, "viernes");
    else if (n == 6)
        strcpy(nombre, "sábado");
    else if (n == 7)
        strcpy(nombre, "domingo");
    else
        strcpy(nombre, "no hay");
    return nombre;
}
