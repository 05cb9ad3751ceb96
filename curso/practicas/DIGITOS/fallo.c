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
        int cifra = n % 10;
        /* Un 0 no suma nada y se salta; pero continue se salta también
           el n /= 10, y con un 0 en el número el bucle no acaba. */
        if (cifra == 0)
            continue;
        suma += cifra;
        cifras++;
        n /= 10;
    } while (n != 0);
    printf("cifras: %d\n", cifras);
    printf("suma: %d\n", suma);
    return 0;
}
