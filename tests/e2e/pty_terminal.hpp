// PtyTerminal: runs a program on a pseudo-terminal and plays the terminal, answering the questions a
// program asks of it (device attributes, kitty's graphics query, the cursor's position) as a given kind
// of terminal would.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "e2e/patience.hpp"

namespace e2e {

// How the terminal answers.
enum class Answering {
  kSixelTerminal,  // device attributes with sixel (4); the kitty query ignored
  kKitty,          // the kitty query answered OK, then device attributes without sixel
  kNothing,        // no answer at all
  kLateKitty,      // as kitty, but once the program has stopped waiting, and in two pieces
};

struct PtyOptions {
  int cols = 80;
  int rows = 25;
  int width_px = 640;  // 0: the terminal does not tell its size in pixels
  int height_px = 500;
  std::string term = "xterm-256color";
  // The answer to a request for the cursor's position (CSI 6n), as it stands; empty: none.
  std::string position_report;
  // More environment. TMUX, TERM_PROGRAM, KITTY_WINDOW_ID, COLORTERM and
  // TIZAMAR_GRAPHICS are taken out of the inherited one first.
  std::vector<std::pair<std::string, std::string>> env;
};

class PtyTerminal {
 public:
  PtyTerminal(const std::vector<std::string>& argv, Answering answering, const PtyOptions& options = {});
  ~PtyTerminal();
  PtyTerminal(const PtyTerminal&) = delete;
  PtyTerminal& operator=(const PtyTerminal&) = delete;

  bool started() const { return pid_ > 0; }

  // Reads and answers until `done` holds for the output so far, or timeout_ms have passed.
  bool wait_for(const std::function<bool(const std::string&)>& done, int timeout_ms = kPatienceMs);
  // Reads and answers for `ms`.
  void run_for(int ms);
  void type(std::string_view bytes);
  // Calls `f` each time the program asks for device attributes (after the answer, if any).
  void on_question(std::function<void()> f) { on_question_ = std::move(f); }

  // The exit status, once the program has ended within timeout_ms; -1 when it has not
  // (or ended by a signal).
  int wait_exit(int timeout_ms = kPatienceMs);
  bool running();

  // Everything the program wrote so far.
  const std::string& output() const { return output_; }
  // Requests for device attributes seen so far.
  int questions() const { return questions_; }

 private:
  void read_for(int ms);
  void answer();

  Answering answering_;
  std::string position_report_;
  int master_ = -1;
  int pid_ = -1;
  int status_ = -1;
  bool ended_ = false;
  std::string output_;
  std::size_t scanned_ = 0;  // output up to here has been looked at for questions
  int questions_ = 0;
  std::function<void()> on_question_;
  // A late answer, held until the output goes on past `late_after_`: the program
  // writes nothing while it waits for an answer.
  std::string late_answer_;
  std::size_t late_after_ = 0;
  // Pieces of answers, and the monotonic times they are due.
  std::vector<std::pair<long long, std::string>> due_;
};

}  // namespace e2e
