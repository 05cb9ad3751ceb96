/* compacta.c: deja un solo espacio entre las palabras de cada línea. */
#include <stdio.h>
#include <string.h>

#define LARGO 202 /* 200 bytes, el '\n' y el '\0' */

void compacta(char *s);

int main(void)
{
    char linea[LARGO];

    while (fgets(linea, LARGO, stdin) != NULL) {
        linea[strcspn(linea, "\n")] = '\0'; /* quita el '\n' */
        compacta(linea);
        printf("[%s]\n", linea);
    }
    return 0;
}

/* Un puntero lee cada char y otro, que nunca va por delante, escribe
   los que quedan: un espacio sólo tras una palabra; el último, fuera. */
void compacta(char *s)
{
    char *escribe = s;

    for (const char *lee = s; *lee != '\0'; lee++) {
        if (*lee != ' ')
            *escribe++ = *lee;
        else if (escribe > s && escribe[-1] != ' ')
            *escribe++ = ' ';
    }
    if (escribe > s && escribe[-1] == ' ')
        escribe--;
    *escribe = '\0';
}
