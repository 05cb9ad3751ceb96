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

/* Por restas: resta el menor del mayor hasta que sean iguales. Con un
   cero no acaba nunca: restar 0 no cambia nada. */
int mcd(int a, int b)
{
    while (a != b) {
        if (a > b)
            a = a - b;
        else
            b = b - a;
    }
    return a;
}
