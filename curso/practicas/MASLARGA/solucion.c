/* maslarga.c: cuál de dos líneas es más larga. */
#include <stdio.h>
#include <string.h>

#define LARGO 102 /* 100 caracteres, el '\n' y el '\0' */

/* Lee una línea en s, sin su '\n'; si no hay, la deja vacía. */
void lee_linea(char s[], int largo)
{
    if (fgets(s, largo, stdin) == NULL)
        s[0] = '\0';
    s[strcspn(s, "\n")] = '\0';
}

int main(void)
{
    char a[LARGO];
    char b[LARGO];

    lee_linea(a, LARGO);
    lee_linea(b, LARGO);
    size_t largo_a = strlen(a);
    size_t largo_b = strlen(b);
    if (largo_a > largo_b)
        printf("la primera\n");
    else if (largo_a == largo_b)
        printf("iguales\n");
    else
        printf("la segunda\n");
    return 0;
}
