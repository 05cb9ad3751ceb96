/*
 * Reads a count and that many integers, then prints them in reverse order, one per line.
 */
#include <stdio.h>
#include <stdlib.h>

int main(void)
{
    int n, i;
    int *v;
    if (scanf("%d", &n) != 1 || n <= 0)
        return 1;
    v = malloc((size_t)n * sizeof *v);
    if (v == NULL)
        return 1;
    /* A number that cannot be read counts as 0. */
    for (i = 0; i < n; i++)
        if (scanf("%d", &v[i]) != 1)
            v[i] = 0;
    for (i = n - 1; i >= 0; i--)
        printf("%d\n", v[i]);

    return 0;
}
