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

/* Los postes de la primera llamada sin cambiar de papel: los n - 1
   discos van al destino, y el mayor acaba encima de ellos. */
void hanoi(int n, char origen, char destino, char auxiliar)
{
    if (n == 0)
        return;
    hanoi(n - 1, origen, destino, auxiliar);
    printf("%c -> %c\n", origen, destino);
    hanoi(n - 1, auxiliar, destino, origen);
}
