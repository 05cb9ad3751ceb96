#include <stdio.h>

int main(void)
{
    /* Lea aquí los dos números y escriba su suma. */
    return 0;
}
