// A recorded run of a C program, step by step: its lines, its frames and their values, its heap, its output.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace practica {

struct NamedValue;

// What a variable, an element or a field holds. Two values compare equal when they
// would be shown alike, so that a view finds what changed by comparing them.
struct Value {
  enum class Kind {
    kNumber,         // `text`: as gdb writes it ("3", "2.5", "97 'a'")
    kUninitialised,  // still the fill that the compiler gave it: shown as ?
    kPointer,        // `text`: what it points at ("x", "t[2]", "bloque 1 [0]")
    kArray,          // `items`, the first of `count`
    kStruct,         // `fields`
  };
  enum class Target {
    kNamed,    // a variable, an element, a field or a heap block: `text`
    kNull,
    kFreed,    // inside a freed heap block
    kUnknown,  // anywhere else: `text` is the address, or the string a char pointer points at
  };
  Kind kind = Kind::kNumber;
  Target target = Target::kNamed;  // kPointer
  std::string text;
  std::vector<Value> items;
  std::size_t count = 0;           // kArray: the whole array's length, which `items` may fall short of
  std::vector<NamedValue> fields;

  bool operator==(const Value& other) const;
};

struct NamedValue {
  std::string name;
  Value value;

  bool operator==(const NamedValue& other) const = default;
};

// A call of one of the learner's functions.
struct Frame {
  std::string function;
  int line = 0;
  int depth = 0;  // the calls it is inside of: 0 for the outermost (main)
  std::vector<NamedValue> variables;  // arguments first, then locals in their order

  bool operator==(const Frame& other) const = default;
};

// A block of memory from malloc, calloc or realloc, numbered from 1 in the order made.
struct HeapBlock {
  int number = 0;
  std::size_t size_bytes = 0;
  int line = 0;          // where it was made, in the learner's file
  std::string function;  // and in which function
  bool freed = false;
  Value contents;        // kArray of its element type when known (else of bytes); none once freed

  bool operator==(const HeapBlock& other) const = default;
};

struct Step {
  int line = 0;           // the line about to run
  int executed_line = 0;  // the line run just before; 0 at the first step
  std::vector<Frame> frames;       // the innermost first; in a deep recursion only the innermost ones
  std::vector<NamedValue> globals; // the learner's file's own
  std::vector<HeapBlock> heap;     // every block made so far, freed ones too, in order
  std::size_t output_bytes = 0;    // of the program's output written by then
  std::size_t input_bytes = 0;     // of its input read by then
};

enum class RecordingEnd {
  kExited,       // `exit_status`
  kSignal,       // `signal` at `end_line`
  kStepLimit,
  kTimeLimit,
  kOutputLimit,
  kInputEnded,   // a limit reached after it read past the end of its input, at `input_ended_line`
  kFork,         // it started another process at `end_line`: not followed
  kExec,         // it ran another program at `end_line`: not followed
};

struct Recording {
  std::vector<std::string> source_lines;  // the learner's file, line 1 first
  std::vector<Step> steps;
  std::string output;  // all the program wrote (standard output and error)
  std::string input;   // all it was given
  RecordingEnd end = RecordingEnd::kExited;
  int exit_status = 0;
  std::string signal;  // such as SIGSEGV
  int end_line = 0;
  // The step at which it first read past the end of its input, and the line that read; -1, 0: never.
  int input_ended_step = -1;
  int input_ended_line = 0;
};

inline constexpr int kStepLimit = 2000;
inline constexpr int kStepTimeLimitMs = 10000;
inline constexpr std::size_t kStepOutputLimitBytes = 64 * 1024;

// The blocks still held when the program ended by itself: its leaks. None when the
// recording stopped before the end.
std::vector<const HeapBlock*> leaked_blocks(const Recording& recording);

}  // namespace practica
