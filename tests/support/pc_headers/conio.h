/* Declarations of the PC console functions the course listings use, so that a
   test can check that those listings compile. */
#ifndef TIZAMAR_TEST_CONIO_H
#define TIZAMAR_TEST_CONIO_H
void clrscr(void);
int cputs(const char *text);
int putch(int c);
int getch(void);
int kbhit(void);
int wherex(void);
#endif
