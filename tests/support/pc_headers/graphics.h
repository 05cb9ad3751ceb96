/* Declarations of the pixel graphics functions the course listings use. */
#ifndef TIZAMAR_TEST_GRAPHICS_H
#define TIZAMAR_TEST_GRAPHICS_H
#define DETECT 0
void initgraph(int *driver, int *mode, const char *path);
int graphresult(void);
int getmaxx(void);
int getmaxy(void);
int getmaxcolor(void);
void putpixel(int x, int y, int colour);
void setcolor(int colour);
void cleardevice(void);
void moveto(int x, int y);
void lineto(int x, int y);
void closegraph(void);
#endif
