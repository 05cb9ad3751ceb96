/*
 * Prints a fixed four-line box; in the format, %% comes out as one %.
 */
#include <stdio.h>

int main(void)
{
    printf("+-----------------------------+\n");
    printf("|  Curso de C                 |\n");
    printf("|  \"paso a paso\", 100%% seguro |\n");
    printf("+-----------------------------+\n");
    return 0;
}
