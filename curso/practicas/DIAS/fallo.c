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

/* Una tabla static de literales, que vive todo el programa; pero sin
   mirar si n está entre 1 y 7: con 8, lee fuera de la tabla. */
const char *nombre_dia(int n)
{
    static const char *nombres[7] = {"lunes", "martes", "miércoles", "jueves",
                                     "viernes", "sábado", "domingo"};

    return nombres[n - 1];
}
