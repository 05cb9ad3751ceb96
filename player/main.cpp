// tizamar, the lesson player: placeholder entry point.
#include <cstdio>

int main() {
  std::puts("tizamar");
  return 0;
}
