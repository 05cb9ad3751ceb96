#include <stdio.h>

int main(void)
{
    int n;
    int cifras = 0, suma = 0;

    if (scanf("%d", &n) != 1)
        return 1;
    if (n < 0)
        n = -n;
    do {
        suma += n % 10;
        cifras++;
        n /= 10;
    } while (n != 0);
    printf("cifras: %d\n", cifras);
    printf("suma: %d\n", suma);
    return 0;
}
