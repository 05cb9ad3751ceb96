/* turnos.c: los números de turno de una cola, uno tras otro. */
#include <stdio.h>
#include <string.h>

/* Escriba aquí la variable ultimo, static. */

int siguiente(void);
void reinicia(void);

int main(void)
{
    char palabra[20];

    while (scanf("%19s", palabra) == 1) {
        if (strcmp(palabra, "turno") == 0)
            printf("%d\n", siguiente());
        else if (strcmp(palabra, "reinicia") == 0)
            reinicia();
    }
    return 0;
}

/* Complete las dos funciones. */
int siguiente(void)
{
    return 0;
}

void reinicia(void)
{
}
