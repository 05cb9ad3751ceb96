/* intercam.c: ordena tres números intercambiándolos de dos en dos. */
#include <stdio.h>

void intercambia(int *a, int *b);

int main(void)
{
    int x, y, z;

    if (scanf("%d %d %d", &x, &y, &z) != 3)
        return 1;
    if (x > y)
        intercambia(&x, &y);
    if (y > z)
        intercambia(&y, &z);
    if (x > y)
        intercambia(&x, &y);
    printf("%d %d %d\n", x, y, z);
    return 0;
}

/* Sin variable auxiliar: tras *a = *b el valor de *a se ha perdido, y
   las dos variables acaban con el mismo número. */
void intercambia(int *a, int *b)
{
    *a = *b;
    *b = *a;
}
