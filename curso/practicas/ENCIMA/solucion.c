/* encima.c - Cuántos números leyó y cuántos son mayores que su media,
   guardados en una tabla que crece con realloc. */
#include <stdio.h>
#include <stdlib.h>

int main(void)
{
    int capacidad = 4;
    int n = 0;
    int x;
    int *t = malloc(capacidad * sizeof *t);

    if (t == NULL) {
        fprintf(stderr, "encima: no queda memoria\n");
        return 1;
    }
    while (scanf("%d", &x) == 1) {
        if (n == capacidad) {
            /* El resultado va a otro puntero: si realloc falla, t
               sigue apuntando al bloque, que así se puede liberar. */
            int *mas = realloc(t, 2 * capacidad * sizeof *t);
            if (mas == NULL) {
                free(t);
                fprintf(stderr, "encima: no queda memoria\n");
                return 1;
            }
            t = mas;
            capacidad = 2 * capacidad;
        }
        t[n] = x;
        n++;
    }
    if (n == 0) {
        printf("no hay números\n");
        free(t);
        return 0;
    }
    double suma = 0;
    for (int i = 0; i < n; i++)
        suma += t[i];
    double media = suma / n;
    int encima = 0;
    for (int i = 0; i < n; i++)
        if (t[i] > media)
            encima++;
    printf("leídos: %d\n", n);
    printf("por encima: %d\n", encima);
    free(t);
    return 0;
}
