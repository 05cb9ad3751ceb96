/* copia.c: copia una línea en otra tabla, char a char. */
#include <stdio.h>
#include <string.h>

#define LARGO 102 /* 100 bytes, el '\n' y el '\0' */

void copia(char destino[], const char origen[]);

int main(void)
{
    char linea[LARGO];
    char otra[LARGO];

    if (fgets(linea, LARGO, stdin) == NULL)
        linea[0] = '\0';
    linea[strcspn(linea, "\n")] = '\0'; /* quita el '\n' */
    copia(otra, linea);
    printf("[%s]\n", otra);
    return 0;
}

/* Los char de origen uno a uno, y después su '\0'. */
void copia(char destino[], const char origen[])
{
    int i = 0;

    while (origen[i] != '\0') {
        destino[i] = origen[i];
        i++;
    }
    destino[i] = '\0';
}
