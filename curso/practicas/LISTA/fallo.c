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
        struct nodo *nuevo = malloc(sizeof *nuevo);
        if (nuevo == NULL) {
            fprintf(stderr, "lista: no queda memoria\n");
            return 1;
        }
        nuevo->valor = n;
        nuevo->siguiente = lista;
        lista = nuevo;
    }

    if (lista == NULL)
        printf("lista vacía\n");
    else {
        for (struct nodo *p = lista; p != NULL; p = p->siguiente) {
            if (p != lista)
                printf(" ");
            printf("%d", p->valor);
        }
        printf("\n");
    }
    return 0;
}
