/* Declarations of the PC interrupt call the course listings use. */
#ifndef TIZAMAR_TEST_DOS_H
#define TIZAMAR_TEST_DOS_H
struct BYTEREGS { unsigned char al, ah, bl, bh, cl, ch, dl, dh; };
struct WORDREGS { unsigned int ax, bx, cx, dx, si, di, cflag; };
union REGS { struct WORDREGS x; struct BYTEREGS h; };
int int86(int interrupt, union REGS *in, union REGS *out);
#endif
