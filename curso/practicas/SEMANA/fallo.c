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

/* Usa el número del día como máscara, i en vez de 1u << i: mira los
   bits de 0, 1, 2, 3... y no los de 1, 2, 4, 8... */
void dias(unsigned mascara, char texto[8])
{
    const char letras[] = "LMXJVSD";
    for (int i = 0; i < 7; i++) {
        if (mascara & i)
            texto[i] = letras[i];
        else
            texto[i] = '-';
    }
    texto[7] = '\0';
}
