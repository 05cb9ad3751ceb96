#include <stdio.h>

int main(void)
{
    int n;
    int cifras = 0, suma = 0;

    if (scanf("%d", &n) != 1)
        return 1;

    /* Cuente y sume aquí las cifras de n. */

    printf("cifras: %d\n", cifras);
    printf("suma: %d\n", suma);
    return 0;
}
