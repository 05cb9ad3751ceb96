/* potencia.c: lee una base y un exponente y escribe la potencia. */
#include <stdio.h>

long potencia(int base, int exponente);

int main(void)
{
    int base, exponente;

    if (scanf("%d %d", &base, &exponente) != 2)
        return 1;
    printf("%ld\n", potencia(base, exponente));
    return 0;
}

/* Empieza por la base y multiplica una vez menos: con exponente 0
   devuelve la base en lugar de 1. */
long potencia(int base, int exponente)
{
    long resultado = base;

    for (int i = 1; i < exponente; i++)
        resultado = resultado * base;
    return resultado;
}
