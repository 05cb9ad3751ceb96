/* semana.c: los días de la semana guardados en los bits de un número. */
#include <stdio.h>

void dias(unsigned mascara, char texto[8]);

int main(void)
{
    unsigned n;
    char texto[8];

    while (scanf("%u", &n) == 1) {
        dias(n, texto);
        printf("%u: %s\n", n, texto);
    }
    return 0;
}

/* El día i (0 el lunes, 6 el domingo) está abierto si su bit, 1u << i,
   está a 1 en la máscara. */
void dias(unsigned mascara, char texto[8])
{
    const char letras[] = "LMXJVSD";
    for (int i = 0; i < 7; i++) {
        if (mascara & (1u << i))
            texto[i] = letras[i];
        else
            texto[i] = '-';
    }
    texto[7] = '\0';
}
