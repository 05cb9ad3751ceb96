/* resumen.c - Cuántos números hay en un fichero, su suma, el menor y
   el mayor, escritos en otro fichero.
   Uso: resumen DATOS RESULTADO */
#include <stdio.h>

int main(int argc, char *argv[])
{
    if (argc != 3) {
        fprintf(stderr, "uso: %s DATOS RESULTADO\n", argv[0]);
        return 1;
    }

    FILE *datos = fopen(argv[1], "r");
    if (datos == NULL) {
        fprintf(stderr, "resumen: no puedo abrir %s\n", argv[1]);
        return 1;
    }
    char linea[100];
    int n;
    int cantidad = 0, suma = 0, menor = 0, mayor = 0;
    while (fgets(linea, sizeof linea, datos) != NULL) {
        if (sscanf(linea, "%d", &n) != 1)
            continue;   /* una línea sin número no cuenta */
        if (cantidad == 0 || n < menor)
            menor = n;
        if (cantidad == 0 || n > mayor)
            mayor = n;
        suma += n;
        cantidad++;
    }
    fclose(datos);

    FILE *resultado = fopen(argv[2], "w");
    if (resultado == NULL) {
        fprintf(stderr, "resumen: no puedo escribir %s\n", argv[2]);
        return 1;
    }
    fprintf(resultado, "cantidad: %d\n", cantidad);
    if (cantidad > 0) {
        fprintf(resultado, "suma: %d\n", suma);
        fprintf(resultado, "menor: %d\n", menor);
        fprintf(resultado, "mayor: %d\n", mayor);
    }
    /* Al escribir, fclose también puede fallar (un disco lleno...). */
    if (fclose(resultado) != 0) {
        fprintf(stderr, "resumen: no puedo escribir %s\n", argv[2]);
        return 1;
    }
    return 0;
}
