/* lista.c - Números guardados en una lista enlazada y escritos del
   último leído al primero. */
#include <stdio.h>
#include <stdlib.h>

struct nodo {
    int valor;
    struct nodo *siguiente;
};

int main(void)
{
    struct nodo *lista = NULL;   /* la lista vacía */
    int n;

    while (scanf("%d", &n) == 1) {
        /* Pida un nodo nuevo con malloc, guarde n en él y póngalo
           al principio de la lista. */
    }
    /* Escriba la lista; después libere cada nodo con free(). */
    if (lista == NULL)
        printf("lista vacía\n");
    return 0;
}
