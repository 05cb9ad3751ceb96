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

/* La base multiplicada por sí misma "exponente" veces; 1 si es 0. */
long potencia(int base, int exponente)
{
    long resultado = 1;

    for (int i = 0; i < exponente; i++)
        resultado = resultado * base;
    return resultado;
}
