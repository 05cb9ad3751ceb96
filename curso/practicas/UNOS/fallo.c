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

/* Corre los bits hacia la izquierda, no hacia la derecha: tras el
   primer paso, el bit de la derecha es siempre 0, y sólo cuenta ése. */
int cuenta_unos(unsigned n)
{
    int cuenta = 0;
    while (n != 0) {
        cuenta = cuenta + (int) (n & 1u);
        n = n << 1;
    }
    return cuenta;
}
