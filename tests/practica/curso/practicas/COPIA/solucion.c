/*
 * Copies one named file to another in capitals, one character at a time.
 */
#include <ctype.h>
#include <stdio.h>

int main(int argc, char *argv[])
{
    FILE *in, *out;
    /* An int, not a char, so that EOF stays apart from every byte read. */
    int c;
    if (argc != 3)
        return 2;
    in = fopen(argv[1], "r");
    if (in == NULL) {
        fprintf(stderr, "No puedo abrir %s\n", argv[1]);
        return 1;
    }
    out = fopen(argv[2], "w");
    if (out == NULL) {
        fclose(in);
        return 1;
    }
    while ((c = fgetc(in)) != EOF)
        fputc(toupper(c), out);
    fclose(in);
    fclose(out);
    return 0;
}
