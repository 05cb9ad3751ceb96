/* encima.c - Cuántos números leyó y cuántos son mayores que su media,
   guardados en una tabla que crece con realloc. */
#include <stdio.h>
#include <stdlib.h>

int main(void)
{
    int x;
    int n = 0;

    /* Pida la tabla con malloc y guarde en ella cada número; cuando se
       llene, hágala crecer con realloc. */
    while (scanf("%d", &x) == 1)
        n++;
    /* Cuente los números mayores que la media y libere la tabla. */
    if (n == 0)
        printf("no hay números\n");
    else
        printf("leídos: %d\n", n);
    return 0;
}
