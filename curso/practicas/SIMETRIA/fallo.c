/* simetria.c: dice qué palabras son capicúa. */
#include <stdio.h>
#include <string.h>

int es_capicua(const char *s);

int main(void)
{
    char palabra[100];

    while (scanf("%99s", palabra) == 1) {
        if (es_capicua(palabra))
            printf("sí\n");
        else
            printf("no\n");
    }
    return 0;
}

/* 1 si s se lee igual al derecho y al revés, 0 si no: compara la
   primera letra con la última, la segunda con la penúltima... */
int es_capicua(const char *s)
{
    /* Resta sin signo: con la cadena vacía, j no es -1 sino el mayor
       size_t, y s[j] queda muy lejos de la cadena. */
    size_t i = 0;
    size_t j = strlen(s) - 1;
    while (i < j) {
        if (s[i] != s[j])
            return 0;
        i++;
        j--;
    }
    return 1;
}
