/*
 * Takes the digits of n from the last to the first; 0 counts as one digit because the loop tests
 * at its end.
 */
#include <stdio.h>

int main(void)
{
    int n;
    int cifras = 0, suma = 0;

    if (scanf("%d", &n) != 1)
        return 1;
    do {
        int cifra = n % 10;   /* negativa si n lo es */

        if (cifra < 0)
            cifra = -cifra;
        suma += cifra;
        cifras++;
        n /= 10;
    } while (n != 0);
    printf("cifras: %d\n", cifras);
    printf("suma: %d\n", suma);
    return 0;
}
