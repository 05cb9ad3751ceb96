#include <stdio.h>

int main(void)
{
    int a, b, c;
    double media = 0.0;

    if (scanf("%d %d %d", &a, &b, &c) != 3)
        return 1;

    /* Calcule aquí la media de a, b y c. */

    printf("%.2f\n", media);
    return 0;
}
