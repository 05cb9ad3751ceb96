/* clasifica.c - Los alumnos, de la nota más alta a la más baja; con la
   misma nota, por orden alfabético del nombre. */
#include <stdio.h>
#include <string.h>

#define MAX_ALUMNOS 100

typedef struct {
    char nombre[20];  /* hasta 19 letras y el '\0' */
    int nota;
} Alumno;

int main(void)
{
    Alumno clase[MAX_ALUMNOS];
    int n = 0;

    while (n < MAX_ALUMNOS && scanf("%19s %d", clase[n].nombre, &clase[n].nota) == 2)
        n++;
    /* Ordene aquí la tabla clase. */
    for (int i = 0; i < n; i++)
        printf("%s %d\n", clase[i].nombre, clase[i].nota);
    return 0;
}
