/* turno.c: da a cada persona que llega su número de turno. */
#include <stdio.h>

int siguiente_turno(void);

int main(void)
{
    int personas;

    if (scanf("%d", &personas) != 1)
        return 1;
    for (int i = 0; i < personas; i++)
        printf("%d\n", siguiente_turno());
    return 0;
}

/* Debe devolver 1, 2, 3... en llamadas seguidas; pero siempre da 1. */
int siguiente_turno(void)
{
    int turno = 0;

    turno = turno + 1;
    return turno;
}
