/*
 *  NODOS.C - Una lista enlazada:
 *  hecha con malloc, recorrida y
 *  liberada.
 *
 *  Cada nodo guarda un número y
 *  la dirección del siguiente; el
 *  último apunta a NULL. Cada nodo
 *  nuevo va delante de los demás.
 */

#include <stdio.h>
#include <stdlib.h>

struct nodo {
    int valor;
    struct nodo *siguiente;
};

int main(void)
{
    struct nodo *lista = NULL;
    struct nodo *p;

    for (int i = 1; i <= 3; i++) {
        p = malloc(sizeof *p);
        if (p == NULL)
            return 1;
        p->valor = 10 * i;
        p->siguiente = lista;
        lista = p;
    }
    for (p = lista; p != NULL;
         p = p->siguiente)
        printf("%d\n", p->valor);
    while (lista != NULL) {
        p = lista->siguiente;
        free(lista);
        lista = p;
    }
    return 0;
}
