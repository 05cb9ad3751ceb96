/*
 * Reads three integers and returns 1 unless all three are converted.
 */
#include <stdio.h>

int main(void)
{
    int a, b, c;

    if (scanf("%d %d %d", &a, &b, &c) != 3)
        return 1;
    double media = (a + b + c) / 3;
    printf("%.2f\n", media);
    return 0;
}
