/*
 *  PALABRA.C - Palabra: un desafío entre dos jugadores.
 *
 *  Cada jugador escribe una palabra que el otro debe adivinar; luego,
 *  por turnos, proponen letras. Quien acierta sigue jugando, y gana
 *  quien descubre antes su palabra entera.
 */

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

/* Plays a letter-guessing game on the console for two people sharing one keyboard. The global
   jugadores holds the whole state, and each record keeps the word its owner must guess, not the
   one they typed. main fills in names, words and masks in that order, then calls juega_turno until
   a result code ends the game. Text input goes through leer_linea, which ends the program with
   status 1 when no more data can be read. */
#define LINEA 128
#define NO_ESTA 0
#define ACIERTO 1
#define COMPLETA 2
#define BASTA 3

/* The sizes match the limits main passes to leer_linea: 20 for a name, 16 for a word, plus the
   terminator. probadas has room for 26 letters because lee_letra rejects repeats. */
struct jugador {
    char nombre[21];
    char palabra[17];       /* la que debe adivinar */
    char vista[17];         /* lo descubierto: un '.' por letra oculta */
    char probadas[27];      /* las letras que ha propuesto */
};

struct jugador jugadores[2];

void minusculas(char *texto)
{
    for (; *texto != '\0'; texto++)
        if (*texto >= 'A' && *texto <= 'Z')
            *texto += 'a' - 'A';
}

/* Escribe 'n' veces el carácter c. */
void rellena(int n, int c)
{
    /* A zero or negative n writes nothing, and muestra_progreso relies on this when its left
       column is already full. */
    while (n-- > 0)
        putchar(c);
}

/* 25 saltos de línea hacen desaparecer la pantalla entera. */
void pantalla_limpia(void)
{
    rellena(25, '\n');
}

/* Pregunta hasta obtener una línea de 'minimo' a 'maximo' caracteres. */
void leer_linea(const char *pregunta, int minimo, int maximo, char linea[])
{
    int c;
    size_t largo;

    for (;;) {
        printf("%s ", pregunta);
        if (fgets(linea, LINEA, stdin) == NULL) {
            printf("\n");
            exit(1);
        }
        largo = strlen(linea);
        /* Without a final newline the line overflowed the buffer or input ended, so the remainder
           is discarded and cannot answer the next question. */
        if (largo > 0 && linea[largo - 1] == '\n')
            linea[--largo] = '\0';
        else
            do
                c = getchar();
            while (c != '\n' && c != EOF);
        if ((int) largo >= minimo && (int) largo <= maximo)
            return;
        printf("\n- de %d a %d caracteres.\a\n\n", minimo, maximo);
    }
}

int solo_letras(const char *texto)
{
    for (; *texto != '\0'; texto++)
        if (*texto < 'a' || *texto > 'z')
            return 0;
    return 1;
}

void muestra_progreso(void)
{
    int n;

    /* printf returns how many characters it wrote, so the padding starts the second player at
       column 40. A 20-character name with a 16-letter word gives 41, and rellena receives -1. */
    n = printf("   %s: %s", jugadores[0].nombre, jugadores[0].vista);
    rellena(40 - n, ' ');
    printf("%s: %s\n\n", jugadores[1].nombre, jugadores[1].vista);
    n = printf("   (probadas: %s)", jugadores[0].probadas);
    rellena(40 - n, ' ');
    printf("(probadas: %s)\n\n", jugadores[1].probadas);
}

/* Devuelve la letra propuesta, o 0 si el jugador quiere terminar. */
int lee_letra(int p)
{
    char linea[LINEA], pregunta[2 * LINEA];
    int letra;

    for (;;) {
        muestra_progreso();
        sprintf(pregunta, "%s, prueba una letra (\"basta\" para salir):",
                jugadores[p].nombre);
        /* Up to 5 characters are accepted so that "basta" fits; of any other answer just the first
           one counts, so "casa" proposes 'c'. */
        leer_linea(pregunta, 1, 5, linea);
        printf("\n");
        minusculas(linea);
        if (strcmp(linea, "basta") == 0)
            return 0;
        letra = (unsigned char) linea[0];
        if (letra < 'a' || letra > 'z')
            printf("- Debes escribir una letra,  no acentuada.\a\n\n");
        else if (strchr(jugadores[p].probadas, letra) != NULL)
            printf("- Ya has probado la letra %c.\a\n\n", letra);
        else
            return letra;
    }
}

/* Plays one proposal for player p and returns ACIERTO to keep the turn, NO_ESTA to pass it, or
   COMPLETA or BASTA to end the game. */
int juega_turno(int p)
{
    struct jugador *j = &jugadores[p];
    int letra, i;
    size_t n;

    letra = lee_letra(p);
    if (letra == 0)
        return BASTA;
    n = strlen(j->probadas);
    /* The letter replaces the terminator and a new one follows. This happens before the word is
       searched, so misses are remembered as well as hits. */
    j->probadas[n] = (char) letra;
    j->probadas[n + 1] = '\0';
    if (strchr(j->palabra, letra) == NULL) {
        printf("- ¡La letra '%c' no está en la  palabra "
               "que hay que adivinar!\a\n\n", letra);
        return NO_ESTA;
    }
    /* Uncovers every occurrence: for "elefante", the letter 'e' turns "........" into "e.e....e". */
    for (i = 0; j->palabra[i] != '\0'; i++)
        if (j->palabra[i] == letra)
            j->vista[i] = (char) letra;
    return strcmp(j->vista, j->palabra) == 0 ? COMPLETA : ACIERTO;
}

void muestra_ganador(int g)
{
    char texto[80];
    int ancho;

    rellena(78, '-');
    printf("\n\n");
    muestra_progreso();
    rellena(78, '-');
    printf("\n\n");

    sprintf(texto, "||   ¡%s gana la partida!   ||", jugadores[g].nombre);
    /* Subtracts the two "||" borders, leaving the inner width shared by the '=' rows and the blank
       rows. */
    ancho = (int) strlen(texto) - 4;
    printf("   ++");
    rellena(ancho, '=');
    printf("++\a\n");
    printf("   ||%*s||\a\n", ancho, "");
    printf("   %s\a\n", texto);
    printf("   ||%*s||\a\n", ancho, "");
    printf("   ++");
    rellena(ancho, '=');
    printf("++\a\n\n");
    printf("   (la palabra de %s era \"%s\").\n\n",
           jugadores[1 - g].nombre, jugadores[1 - g].palabra);
}

int main(void)
{
    char linea[LINEA], pregunta[4 * LINEA];
    int p, turno, resultado;

    pantalla_limpia();
    printf("%60s", "- Palabra: un desafío entre dos jugadores -\n\n");
    printf("Reglas:\n\n"
           "- Cada jugador escribe una palabra que el otro deberá adivinar,\n"
           "  después se juega introduciendo por turno una letra.\n\n"
           "- Si la letra está en la palabra, se muestra y se tiene derecho\n"
           "  a otro intento.\n\n"
           "- Gana quien consiga descubrir antes la palabra entera.\n\n");
    printf("\n");
    srand((unsigned) time(NULL));

    for (p = 0; p < 2; p++) {
        sprintf(pregunta, "Nombre del jugador n. %d:", p + 1);
        leer_linea(pregunta, 3, 20, linea);
        minusculas(linea);
        if (linea[0] >= 'a' && linea[0] <= 'z')
            linea[0] -= 'a' - 'A';
        strcpy(jugadores[p].nombre, linea);
        printf("\n");
    }

    /* Cada uno escribe la palabra del otro. */
    for (p = 0; p < 2; p++) {
        /* With two players, 1 - p is always the opponent, here the one who will have to guess this
           word. */
        struct jugador *otro = &jugadores[1 - p];

        sprintf(pregunta,
                "%s, escribe la palabra que %s\n"
                "deberá adivinar (%s, ¡no mires!) :",
                jugadores[p].nombre, otro->nombre, otro->nombre);
        for (;;) {
            leer_linea(pregunta, 8, 16, linea);
            minusculas(linea);
            /* Words must be all a-z because lee_letra accepts nothing else; another character
               could never be uncovered. */
            if (solo_letras(linea))
                break;
            printf("\n- Sólo se pueden utilizar letras no acentuadas.\a\n\n");
        }
        strcpy(otro->palabra, linea);
        /* Scrolls the word just typed out of the opponent's sight. */
        pantalla_limpia();
    }

    for (p = 0; p < 2; p++) {
        /* Needs the words already stored, since each mask must have its word's length for strcmp
           to detect completion; memset adds no terminator. */
        memset(jugadores[p].vista, '.', strlen(jugadores[p].palabra));
        jugadores[p].vista[strlen(jugadores[p].palabra)] = '\0';
        jugadores[p].probadas[0] = '\0';
    }

    turno = rand() % 2;
    do {
        /* The turn changes before playing, so after the loop turno still names whoever made the
           last proposal, as muestra_ganador requires. */
        turno = 1 - turno;
        do
            resultado = juega_turno(turno);
        while (resultado == ACIERTO);
    } while (resultado == NO_ESTA);

    if (resultado == COMPLETA)
        muestra_ganador(turno);
    else
        printf("- De acuerdo, interrumpo esta apasionante partida.\n\n");
    printf("¡Adiós!\n");
    return 0;
}
