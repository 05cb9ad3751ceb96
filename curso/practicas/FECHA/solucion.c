/* fecha.c - Una fecha día/mes/año, escrita con el mes en letras. */
#include <stdio.h>

/* Starting at 1 makes each constant equal to the month number read and to its index in nombres. */
enum mes {
    ENERO = 1, FEBRERO, MARZO, ABRIL, MAYO, JUNIO, JULIO, AGOSTO,
    SEPTIEMBRE, OCTUBRE, NOVIEMBRE, DICIEMBRE
};

typedef struct {
    int dia;
    int mes;
    int anio;
} Fecha;

/* La posición 0 queda vacía para que cada mes tenga su número. */
const char *const nombres[] = {
    "", "enero", "febrero", "marzo", "abril", "mayo", "junio", "julio",
    "agosto", "septiembre", "octubre", "noviembre", "diciembre"
};

int bisiesto(int anio)
{
    /* 1900 divides by 100 but not by 400, so it is not leap; 2000 is. */
    return (anio % 4 == 0 && anio % 100 != 0) || anio % 400 == 0;
}

int dias_del_mes(int mes, int anio)
{
    switch (mes) {
    case FEBRERO:
        return bisiesto(anio) ? 29 : 28;
    case ABRIL:
    case JUNIO:
    case SEPTIEMBRE:
    case NOVIEMBRE:
        return 30;
    default:
        /* Any other number also lands here, so the month must be checked before calling. */
        return 31;
    }
}

int es_valida(Fecha f)
{
    /* The month tests come first, so dias_del_mes only receives 1 to 12; 29/2/2023 fails because
       29 > 28. */
    return f.mes >= ENERO && f.mes <= DICIEMBRE
           && f.dia >= 1 && f.dia <= dias_del_mes(f.mes, f.anio);
}

int main(void)
{
    Fecha f;

    if (scanf("%d/%d/%d", &f.dia, &f.mes, &f.anio) != 3 || !es_valida(f)) {
        printf("fecha no válida\n");
        return 1;
    }
    printf("%d de %s de %d\n", f.dia, nombres[f.mes], f.anio);
    return 0;
}
