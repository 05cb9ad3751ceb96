/*
 * Reads and writes nothing; it just ends with status 0.
 */
#include <stdio.h>
#include <stdlib.h>

int main(void)
{
    return 0;
}
