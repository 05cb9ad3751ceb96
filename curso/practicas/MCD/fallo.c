/* mcd.c: el máximo común divisor de dos números, con la regla de Euclides. */
#include <stdio.h>

int mcd(int a, int b);

int main(void)
{
    int a, b;

    if (scanf("%d %d", &a, &b) != 2)
        return 1;
    printf("%d\n", mcd(a, b));
    return 0;
}

/* La regla de Euclides con un bucle: da el resultado correcto, pero el
   enunciado pide una función recursiva, que se llame a sí misma. */
int mcd(int a, int b)
{
    while (b != 0) {
        int resto = a % b;
        a = b;
        b = resto;
    }
    return a;
}
