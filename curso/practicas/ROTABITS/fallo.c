/* rotabits.c: girar los bits de un número hacia la izquierda. */
#include <stdio.h>

unsigned rota(unsigned n, int k);

int main(void)
{
    unsigned n;
    int k;

    while (scanf("%u %d", &n, &k) == 2)
        printf("%u\n", rota(n, k));
    return 0;
}

/* Olvida k = 0: entonces n >> (32 - k) corre los bits 32 puestos, tantos
   como tiene el tipo, y eso no está definido. */
unsigned rota(unsigned n, int k)
{
    k = k % 32;
    return (n << k) | (n >> (32 - k));
}
