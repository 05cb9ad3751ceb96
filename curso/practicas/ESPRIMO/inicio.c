/* esprimo.c: si un número es primo, con una función. */
#include <stdio.h>

int es_primo(int n);

int main(void)
{
    int n;

    if (scanf("%d", &n) != 1)
        return 1;
    if (es_primo(n))
        printf("%d es primo\n", n);
    else
        printf("%d no es primo\n", n);
    return 0;
}

/* 1 si n es primo, 0 si no lo es. */
int es_primo(int n)
{
    /* Escriba aquí el cuerpo de la función. */
    return 0;
}
