/*
 *  FIGURA.C - Selección de una figura.
 *
 *  Compara la respuesta, pasada a minúsculas, con los nombres de las
 *  figuras que sabe dibujar.
 */

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define LINEA 128

/* Pasa a minúsculas las letras de la A a la Z; lo demás no cambia. */
void minusculas(char *texto)
{
    for (; *texto != '\0'; texto++)
        if (*texto >= 'A' && *texto <= 'Z')
            *texto += 'a' - 'A';
}

/* Lee una línea sin su final; lo que no cabe en ella se descarta. */
int leer_linea(char linea[])
{
    int c;
    size_t largo;

    if (fgets(linea, LINEA, stdin) == NULL)
        return 0;
    largo = strlen(linea);
    if (largo > 0 && linea[largo - 1] == '\n')
        linea[largo - 1] = '\0';
    else
        do
            c = getchar();
        while (c != '\n' && c != EOF);
    return 1;
}

int main(void)
{
    char linea[LINEA], respuesta[21];

    printf("\n Selección de una figura:\n\n");
    for (;;) {
        for (;;) {
            printf("%s ", "¿Qué figura geométrica desea?\n"
                          " (\"Cuadrado\",\"Triángulo\", "
                          "o \"Ninguna\" para salir) ");
            if (!leer_linea(linea)) {
                printf("\n");
                exit(1);
            }
            if (linea[0] != '\0')
                break;
            printf("\a");
        }
        strncpy(respuesta, linea, 20);
        respuesta[20] = '\0';
        minusculas(respuesta);

        if (strcmp(respuesta, "ninguna") == 0)
            break;

        printf("\n");
        if (strcmp(respuesta, "cuadrado") == 0) {
            printf("+--------+\n");
            printf("|        |\n");
            printf("|        |\n");
            printf("|        |\n");
            printf("+--------+\n");
        } else if (strcmp(respuesta, "triángulo") == 0) {
            printf("|\\\n");
            printf("|  \\\n");
            printf("|    \\\n");
            printf("|      \\\n");
            printf("+--------\n");
        } else
            printf("- Siento decepcionarle, pero por ahora sólo dispongo "
                   "de cuadrados y triángulos.\n");
        printf("\n");
    }
    return 0;
}
