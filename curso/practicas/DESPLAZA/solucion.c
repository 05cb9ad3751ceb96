/* desplaza.c: la letra que está n puestos después de otra. */
#include <stdio.h>

int main(void)
{
    int n;
    char letra;

    if (scanf("%d", &n) != 1)
        return 1;
    if (scanf(" %c", &letra) != 1)
        return 1;
    printf("%c\n", (letra - 'A' + n) % 26 + 'A');
    return 0;
}
