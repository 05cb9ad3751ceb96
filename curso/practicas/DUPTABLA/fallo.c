/* duptabla.c - La copia de una tabla en un bloque de memoria dinámica. */
#include <stdio.h>
#include <stdlib.h>

#define MAX_NUMEROS 100

/* Pide n bytes, no n enteros: el bloque se queda corto, y la copia
   escribe más allá de su final. */
int *duplica_tabla(const int *t, int n)
{
    if (n == 0)
        return NULL;
    int *copia = malloc(n);
    if (copia == NULL)
        return NULL;
    for (int i = 0; i < n; i++)
        copia[i] = t[i];
    return copia;
}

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
    int *copia = duplica_tabla(t, n);
    if (copia == NULL) {
        fprintf(stderr, "duptabla: no queda memoria\n");
        return 1;
    }
    for (int i = 0; i < n; i++)
        t[i] = 0;
    for (int i = 0; i < n; i++) {
        if (i > 0)
            printf(" ");
        printf("%d", copia[i]);
    }
    printf("\n");
    free(copia);
    return 0;
}
