/* sombra.c: avisa de las temperaturas que pasan de un límite. */
#include <stdio.h>

/* El límite: sólo lo ven las funciones de este fichero. */
static int limite = 30;

void pon_limite(int nuevo);
int pasa(int temperatura);

int main(void)
{
    int t;

    if (scanf("%d", &t) != 1)
        return 1;
    pon_limite(t);
    while (scanf("%d", &t) == 1) {
        if (pasa(t))
            printf("alarma\n");
        else
            printf("bien\n");
    }
    return 0;
}

void pon_limite(int nuevo)
{
    limite = nuevo;
}

/* 1 si la temperatura pasa del límite, 0 si no. */
int pasa(int temperatura)
{
    return temperatura > limite;
}
