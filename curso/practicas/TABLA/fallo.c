#include <stdio.h>

int main(void)
{
    int n;
    int productos[10];

    if (scanf("%d", &n) != 1)
        return 1;
    /* Los productos se guardan antes: el bucle llega a 10, una
       casilla más allá de la última de la tabla. */
    for (int i = 1; i <= 10; i++)
        productos[i] = n * i;
    for (int i = 1; i <= 10; i++)
        printf("%d x %d = %d\n", n, i, productos[i]);
    return 0;
}
