/* quita.c - Una lista enlazada, sin los nodos que guardan un valor.
   Lea el valor y después la lista; escriba lo que queda. */
#include <stdio.h>
#include <stdlib.h>

struct nodo {
    int valor;
    struct nodo *siguiente;
};

/* Quita de la lista cada nodo que guarda valor, lo libera y devuelve
   la lista que queda. */
struct nodo *quita(struct nodo *lista, int valor)
{
    /* Los nodos del principio que guardan valor. */
    while (lista != NULL && lista->valor == valor) {
        struct nodo *siguiente = lista->siguiente;  /* antes de free */
        free(lista);
        lista = siguiente;
    }
    /* Los demás: p es el nodo de delante del que se mira. */
    struct nodo *p = lista;
    while (p != NULL && p->siguiente != NULL) {
        if (p->siguiente->valor == valor) {
            struct nodo *fuera = p->siguiente;
            p->siguiente = fuera->siguiente;        /* antes de free */
            free(fuera);
        } else {
            p = p->siguiente;
        }
    }
    return lista;
}

int main(void)
{
    struct nodo *lista = NULL;
    struct nodo *ultimo = NULL;
    int valor, n;

    if (scanf("%d", &valor) != 1)
        return 1;
    /* Cada número, en un nodo nuevo al final de la lista. */
    while (scanf("%d", &n) == 1) {
        struct nodo *nuevo = malloc(sizeof *nuevo);
        if (nuevo == NULL)
            return 1;
        nuevo->valor = n;
        nuevo->siguiente = NULL;
        if (ultimo == NULL)
            lista = nuevo;
        else
            ultimo->siguiente = nuevo;
        ultimo = nuevo;
    }
    lista = quita(lista, valor);
    if (lista == NULL)
        printf("lista vacía\n");
    for (struct nodo *p = lista; p != NULL; p = p->siguiente)
        printf("%d%s", p->valor, p->siguiente != NULL ? " " : "\n");
    while (lista != NULL) {
        struct nodo *siguiente = lista->siguiente;
        free(lista);
        lista = siguiente;
    }
    return 0;
}
