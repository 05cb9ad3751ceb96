/* privada.c: cuántas palabras tiene cada línea. */
#include <stdio.h>
#include <string.h>

#define LARGO 202 /* 200 caracteres, el '\n' y el '\0' */

static int es_blanco(char c);
int cuenta_palabras(const char *s);

int main(void)
{
    char linea[LARGO];

    while (fgets(linea, LARGO, stdin) != NULL) {
        linea[strcspn(linea, "\n")] = '\0'; /* quita el '\n' */
        printf("%d\n", cuenta_palabras(linea));
    }
    return 0;
}

/* Sólo de este fichero: la usa cuenta_palabras(). */
static int es_blanco(char c)
{
    return c == ' ' || c == '\t' || c == '\n';
}

/* Cuenta los blancos y suma uno: va bien con un solo espacio entre
   palabras, pero no con blancos seguidos, al principio o al final. */
int cuenta_palabras(const char *s)
{
    int blancos = 0;
    for (int i = 0; s[i] != '\0'; i++)
        if (es_blanco(s[i]))
            blancos++;
    return blancos + 1;
}
