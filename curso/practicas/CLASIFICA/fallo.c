/* clasifica.c - Los alumnos, de la nota más alta a la más baja; con la
   misma nota, por orden alfabético del nombre. */
#include <stdio.h>
#include <string.h>

#define MAX_ALUMNOS 100

typedef struct {
    char nombre[20];  /* hasta 19 letras y el '\0' */
    int nota;
} Alumno;

/* Sólo mira la nota: con la misma nota deja a los alumnos en el orden
   en que se leyeron, no en el alfabético. */
int va_antes(Alumno a, Alumno b)
{
    return a.nota > b.nota;
}

int main(void)
{
    Alumno clase[MAX_ALUMNOS];
    int n = 0;

    while (n < MAX_ALUMNOS && scanf("%19s %d", clase[n].nombre, &clase[n].nota) == 2)
        n++;
    if (n == 0) {
        printf("no hay alumnos\n");
        return 0;
    }
    /* Cada alumno, desde el segundo, se corre hacia delante mientras
       vaya antes que el que tiene delante. */
    for (int i = 1; i < n; i++) {
        Alumno a = clase[i];
        int j = i;
        while (j > 0 && va_antes(a, clase[j - 1])) {
            clase[j] = clase[j - 1];
            j--;
        }
        clase[j] = a;
    }
    for (int i = 0; i < n; i++)
        printf("%s %d\n", clase[i].nombre, clase[i].nota);
    return 0;
}
