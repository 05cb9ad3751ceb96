/* turnos.c: los números de turno de una cola, uno tras otro. */
#include <stdio.h>
#include <string.h>

/* El último turno dado: sólo lo ven las funciones de este fichero. */
static int ultimo = 0;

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

int siguiente(void)
{
    ultimo = ultimo + 1;
    return ultimo;
}

void reinicia(void)
{
    ultimo = 0;
}
