// AnsiTerminal: the virtual terminal of the renderer tests fed with what a real terminal gets, the
// ANSI and DEC forms that the common terminfo entries (vt100 to tmux-256color) produce.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "support/virtual_terminal.hpp"

namespace testing_support {

// Translates each control sequence into the virtual terminal's stand-in and carries
// it out there; text goes through as it stands. What it does not know (and text
// that the stand-ins would mistake for one of theirs) fails through error().
// Sequences that change nothing a cell shows (modes, character sets, the window
// title) are passed over.
class AnsiTerminal {
 public:
  AnsiTerminal(int rows, int cols, Margins margins, bool background_erase)
      : rows_(rows), vt_(rows, margins, cols, background_erase) {}

  void feed(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
      const char c = bytes[i];
      if (c == '\x1b') {
        i = escape(bytes, i);
      } else if (c == '\n' || c == '\r' || c == '\b') {
        vt_.feed(std::string(1, c));  // line feed (scrolling at the region's bottom), return, backspace
        ++i;
      } else if (c == '\x0e' || c == '\x0f' || c == '\a') {
        ++i;  // character set shifts, the bell
      } else if (static_cast<unsigned char>(c) < 0x20 || c == '<') {
        error_ += "byte " + std::to_string(static_cast<unsigned char>(c)) + " in the text; ";
        ++i;
      } else {
        const std::size_t start = i++;
        while (i < bytes.size() && (static_cast<unsigned char>(bytes[i]) & 0xC0) == 0x80) ++i;
        vt_.feed(bytes.substr(start, i - start));
      }
    }
  }

  const VirtualTerminal& screen() const { return vt_; }
  std::string error() const { return error_ + vt_.error(); }

 private:
  // Carries out the escape sequence at bytes[at]; returns where the next one begins.
  std::size_t escape(std::string_view bytes, std::size_t at) {
    if (at + 1 >= bytes.size()) {
      error_ += "a lone Esc; ";
      return bytes.size();
    }
    const char kind = bytes[at + 1];
    if (kind == '[') return control_sequence(bytes, at);
    if (kind == '(' || kind == ')') return at + 3;  // a character set designated
    if (kind == 'M') {
      vt_.feed("<D1>");  // reverse index, at the region's top row
      return at + 2;
    }
    if (kind == 'D') {
      vt_.feed("<U1>");  // index, at the region's bottom row
      return at + 2;
    }
    if (kind == '=' || kind == '>' || kind == '7' || kind == '8') return at + 2;  // keypad modes, cursor saved
    error_ += "unknown sequence Esc " + std::string(1, kind) + "; ";
    return at + 2;
  }

  std::size_t control_sequence(std::string_view bytes, std::size_t at) {
    std::size_t i = at + 2;
    std::string private_mark;
    if (i < bytes.size() && (bytes[i] == '?' || bytes[i] == '>')) private_mark = bytes[i++];
    const std::size_t params_start = i;
    while (i < bytes.size() && ((bytes[i] >= '0' && bytes[i] <= '9') || bytes[i] == ';')) ++i;
    if (i >= bytes.size()) {
      error_ += "an unended control sequence; ";
      return bytes.size();
    }
    const char final = bytes[i];
    std::vector<int> p;
    for (std::string_view rest = bytes.substr(params_start, i - params_start); !rest.empty();) {
      const std::size_t semi = rest.find(';');
      const std::string_view one = rest.substr(0, semi);
      p.push_back(one.empty() ? -1 : std::stoi(std::string(one)));
      if (semi == std::string_view::npos) break;
      rest.remove_prefix(semi + 1);
      if (rest.empty()) p.push_back(-1);
    }
    auto arg = [&](std::size_t k, int fallback) {
      return k < p.size() && p[k] >= 0 ? p[k] : fallback;
    };
    auto n = [&](int fallback = 1) { return std::to_string(arg(0, fallback)); };
    const std::string whole(bytes.substr(at, i + 1 - at));
    if (!private_mark.empty()) {
      // Modes (the cursor shown or hidden; the alternate screen, wrapping, keypad passed over) and cursor shapes.
      if (private_mark == "?" && (final == 'h' || final == 'l')) {
        for (int mode : p)
          if (mode == 25) vt_.feed(final == 'h' ? "<S>" : "<H>");
      } else if (final != 'c') {
        error_ += "unknown sequence " + whole.substr(1) + "; ";
      }
      return i + 1;
    }
    switch (final) {
      case 'H':
      case 'f':
        vt_.feed("<" + std::to_string(arg(0, 1) - 1) + "," + std::to_string(arg(1, 1) - 1) + ">");
        break;
      case 'A':
        vt_.feed("<^" + n() + ">");
        break;
      case 'B':
        vt_.feed("<v" + n() + ">");
        break;
      case 'C':
        vt_.feed("<+" + n() + ">");
        break;
      case 'D':
        vt_.feed("<-" + n() + ">");
        break;
      case 'G':
      case '`':
        vt_.feed("<x" + std::to_string(arg(0, 1) - 1) + ">");
        break;
      case 'd':
        vt_.feed("<y" + std::to_string(arg(0, 1) - 1) + ">");
        break;
      case 'J': {
        // From the cursor to the end: the whole screen only from the top left; 2: all, the cursor staying.
        const int row = vt_.cursor_row(), col = vt_.cursor_col();
        if (arg(0, 0) == 0 && (row != 1 || col != 1)) error_ += "erasing below from " + std::to_string(col) + "," +
                                                                  std::to_string(row) + " is not carried out; ";
        vt_.feed("<C>");
        if (arg(0, 0) == 2) vt_.feed("<" + std::to_string(row - 1) + "," + std::to_string(col - 1) + ">");
        break;
      }
      case 'm':
        attributes(p, whole);
        break;
      case 'r':
        vt_.feed("<r" + std::to_string(arg(0, 1) - 1) + "-" + std::to_string(arg(1, rows_) - 1) + ">");
        break;
      case 'X':
        vt_.feed("<E" + n() + ">");
        break;
      case 'b':
        vt_.feed("<*" + n() + ">");
        break;
      case 'L':
        vt_.feed("<il" + n() + ">");
        break;
      case 'M':
        vt_.feed("<dl" + n() + ">");
        break;
      case 'S':
        vt_.feed("<U" + n() + ">");
        break;
      case 'T':
        vt_.feed("<D" + n() + ">");
        break;
      case 'h':
      case 'l':
      case 't':
        break;  // ANSI modes (screen's very visible cursor), window operations
      case 'c':
      case 'n':
        break;  // questions (device attributes, the cursor's position): their answers come in as input
      default:
        error_ += "unknown sequence " + whole.substr(1) + "; ";
    }
    return i + 1;
  }

  void attributes(const std::vector<int>& p, const std::string& whole) {
    if (p.empty()) vt_.feed("<0>");
    for (std::size_t k = 0; k < p.size(); ++k) {
      const int a = p[k] < 0 ? 0 : p[k];
      if (a == 0) vt_.feed("<0>");
      else if (a == 1) vt_.feed("<B>");
      else if (a == 5) vt_.feed("<K>");
      else if (a == 7) vt_.feed("<R>");
      else if (a == 10) continue;  // the Linux console's primary font
      else if (a >= 30 && a <= 37) vt_.feed("<f" + std::to_string(a - 30) + ">");
      else if (a >= 40 && a <= 47) vt_.feed("<b" + std::to_string(a - 40) + ">");
      else if (a >= 90 && a <= 97) vt_.feed("<f" + std::to_string(a - 90 + 8) + ">");
      else if (a >= 100 && a <= 107) vt_.feed("<b" + std::to_string(a - 100 + 8) + ">");
      else if ((a == 38 || a == 48) && k + 2 < p.size() && p[k + 1] == 5) {
        vt_.feed((a == 38 ? "<f" : "<b") + std::to_string(p[k + 2]) + ">");
        k += 2;
      } else if ((a == 38 || a == 48) && k + 4 < p.size() && p[k + 1] == 2) {
        vt_.feed((a == 38 ? "<f" : "<b") + std::to_string(p[k + 2] << 16 | p[k + 3] << 8 | p[k + 4]) + ">");
        k += 4;
      } else {
        error_ += "unknown attribute " + std::to_string(a) + " in " + whole.substr(1) + "; ";
      }
    }
  }

  int rows_;
  VirtualTerminal vt_;
  std::string error_;
};

// Whether a double line is followed at once by a repeat of it (CSI n b) somewhere in `bytes`.
inline bool repeats_a_double_line(std::string_view bytes) {
  constexpr std::string_view kLead = "\u2550\x1b[";
  for (std::size_t at = bytes.find(kLead); at != std::string_view::npos; at = bytes.find(kLead, at + 1)) {
    std::size_t i = at + kLead.size();
    while (i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9') ++i;
    if (i > at + kLead.size() && i < bytes.size() && bytes[i] == 'b') return true;
  }
  return false;
}

}  // namespace testing_support
