/* duptabla.c - La copia de una tabla en un bloque de memoria dinámica. */
#include <stdio.h>
#include <stdlib.h>

#define MAX_NUMEROS 100

/* Escriba aquí la función duplica_tabla(). */

int main(void)
{
    int t[MAX_NUMEROS];
    int n = 0;

    while (n < MAX_NUMEROS && scanf("%d", &t[n]) == 1)
        n++;
    if (n == 0) {
        printf("sin números\n");
        return 0;
    }
    /* Cambie t por una llamada a duplica_tabla(t, n), que devuelve la
       copia o NULL, y libere la copia con free() al final. */
    int *copia = t;
    for (int i = 0; i < n; i++)
        t[i] = 0;
    for (int i = 0; i < n; i++) {
        if (i > 0)
            printf(" ");
        printf("%d", copia[i]);
    }
    printf("\n");
    return 0;
}
