// Standard input's terminal giving each key as it is typed, for a program that reads lines otherwise.
#pragma once

#include <termios.h>

namespace platform {

// While one lives, standard input, when it is a terminal, gives each key as it is
// typed, without echo (Ctrl+C still interrupts); its modes come back on destruction or
// restore(), whichever comes first, and for a stop (Ctrl+Z) until `fg`. Only one lives
// at a time.
class KeysOneByOne {
 public:
  KeysOneByOne();
  ~KeysOneByOne();
  KeysOneByOne(const KeysOneByOne&) = delete;
  KeysOneByOne& operator=(const KeysOneByOne&) = delete;
  void restore();

 private:
  bool changed_ = false;
  termios saved_{};
};

}  // namespace platform
