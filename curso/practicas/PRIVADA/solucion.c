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

/* Cuenta los comienzos de palabra: un carácter que no es blanco tras
   un blanco, o al principio. */
int cuenta_palabras(const char *s)
{
    int palabras = 0, dentro = 0;
    for (int i = 0; s[i] != '\0'; i++) {
        if (es_blanco(s[i])) {
            dentro = 0;
        } else if (!dentro) {
            palabras++;
            dentro = 1;
        }
    }
    return palabras;
}
