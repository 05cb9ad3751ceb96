/* palindro.c: dice de cada línea si es un palíndromo. */
#include <ctype.h>
#include <stdio.h>
#include <string.h>

#define LARGO 202 /* 200 bytes, el '\n' y el '\0' */

int es_palindromo(const char *s);

int main(void)
{
    char linea[LARGO];

    while (fgets(linea, LARGO, stdin) != NULL) {
        linea[strcspn(linea, "\n")] = '\0'; /* quita el '\n' */
        printf("%s\n", es_palindromo(linea) ? "sí" : "no");
    }
    return 0;
}

/* Salta los signos, pero compara los char tal cual: la A de Anita y
   la a de tina no son el mismo char. */
int es_palindromo(const char *s)
{
    int i = 0;
    int j = (int) strlen(s) - 1;

    while (i < j) {
        if (!isalnum((unsigned char) s[i]))
            i++;
        else if (!isalnum((unsigned char) s[j]))
            j--;
        else if (s[i] != s[j])
            return 0;
        else {
            i++;
            j--;
        }
    }
    return 1;
}
