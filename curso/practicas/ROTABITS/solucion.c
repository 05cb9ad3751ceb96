/* rotabits.c: girar los bits de un número hacia la izquierda. */
#include <limits.h>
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

/* Los bits que salen por la izquierda (n >> (BITS - k)) entran por la
   derecha. Con k = 0 no se corre nada: correr BITS puestos no está
   definido. */
unsigned rota(unsigned n, int k)
{
    const int bits = CHAR_BIT * sizeof n;
    k = k % bits;
    if (k == 0)
        return n;
    return (n << k) | (n >> (bits - k));
}
