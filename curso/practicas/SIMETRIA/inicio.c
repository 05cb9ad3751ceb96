/* simetria.c: dice qué palabras son capicúa. Tiene un fallo. */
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
    int i = 0;
    int j = strlen(s);
    while (i < j) {
        if (s[i] != s[j])
            return 0;
        i++;
        j--;
    }
    return 1;
}
