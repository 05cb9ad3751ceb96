/* fecha.c - Una fecha día/mes/año, escrita con el mes en letras.
   Si la fecha no existe, escriba "fecha no válida" y devuelva 1. */
#include <stdio.h>

typedef struct {
    int dia;
    int mes;
    int anio;
} Fecha;

int main(void)
{
    Fecha f;

    if (scanf("%d/%d/%d", &f.dia, &f.mes, &f.anio) != 3) {
        printf("fecha no válida\n");
        return 1;
    }
    /* Compruebe que la fecha existe y escríbala con el mes en letras. */
    printf("%d/%d/%d\n", f.dia, f.mes, f.anio);
    return 0;
}
