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

/* Escriba aquí la copia: de origen a destino, con el '\0'. */
void copia(char destino[], const char origen[])
{
    destino[0] = '\0';
}
