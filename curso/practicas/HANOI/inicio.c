/* hanoi.c: los movimientos que pasan n discos de un poste a otro. */
#include <stdio.h>

void hanoi(int n, char origen, char destino, char auxiliar);

int main(void)
{
    int n;

    if (scanf("%d", &n) != 1 || n < 0 || n > 10)
        return 1;
    hanoi(n, 'A', 'C', 'B');
    return 0;
}

/* Escriba aquí los movimientos: una línea por disco, como "A -> C". */
void hanoi(int n, char origen, char destino, char auxiliar)
{
}
