/* unos.c: cuántos bits a 1 tiene cada número. */
#include <stdio.h>

int cuenta_unos(unsigned n);

int main(void)
{
    unsigned n;

    while (scanf("%u", &n) == 1)
        printf("%d\n", cuenta_unos(n));
    return 0;
}

/* Mira el bit de la derecha y corre los demás hacia él, hasta que no
   queda ninguno a 1. */
int cuenta_unos(unsigned n)
{
    int cuenta = 0;
    while (n != 0) {
        cuenta = cuenta + (int) (n & 1u);
        n = n >> 1;
    }
    return cuenta;
}
