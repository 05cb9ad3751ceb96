// Going back along the trail stack, and the flow-control commands x, r, i, e and b.
#include "player/script/operands.hpp"
#include "player/interaction/going_back.hpp"

#include <cstring>

#include "platform/text/ascii.hpp"
#include "platform/text/cp437.hpp"
#include "player/interaction/errors.hpp"
#include "player/screen/windows.hpp"
#include "player/state/player.hpp"

using namespace cp437::literals;

namespace player {

bool texts_match(std::string_view a, std::string_view b) { return ascii::equal_ignoring_case(a, b); }

void PopTrail(Player& p) {
  Trail& t = p.trail;
  if (t.count == 0) return;
  const TrailEntry removed = t.entries[static_cast<std::size_t>(--t.count)];
  if (removed.is_window() && p.windows.count() > 0 && removed.window_id == p.win().serial) close_window(p);
}

namespace {

bool kind_fits(int kind, char target) {
  switch (target) {
    case 'm': return kind >= 0;
    case 'a': return kind == kKindAnswer;
    default: return kind != kKindOpened;
  }
}

}  // namespace

void NavigateBack(Player& p, char target, IncludeCurrent include) {
  Trail& t = p.trail;
  const int starting_window = p.win().serial;
  bool found = false;
  while (t.count > 0) {
    const TrailEntry& top = t.entries[static_cast<std::size_t>(t.count - 1)];
    if (top.is_window() && (top.window_id != starting_window || include == IncludeCurrent::kYes) &&
        kind_fits(top.kind, target)) {
      found = true;
      break;
    }
    PopTrail(p);
  }
  if (!found) {
    p.script_cursor = p.restart();
  } else {
    const TrailEntry top = t.entries[static_cast<std::size_t>(t.count - 1)];
    if (top.window_id == p.win().serial && top.resume != nullptr) {
      // Its window is still open on top: the prompt runs again over the same content.
      p.script_cursor = top.resume;
    } else {
      // Its window was closed: the w line runs again and rebuilds it.
      p.script_cursor = top.line;
      if (top.kind >= 0) p.menu_preselect = top.kind;
      PopTrail(p);
    }
  }
  p.cursor_moved = true;
}

void cmd_call(Player& p, const char* operand) {
  const char* name = operand;
  SkipBlanks(name);
  const std::string_view wanted(name);
  const char* label = p.lesson.find_label(wanted);
  if (label == nullptr) StatusError(p, "Etiqueta no encontrada: "_cp, wanted);
  PushTrail(p, p.script_cursor, -1, kKindOpened, nullptr);
  p.script_cursor = label;
}

void cmd_return(Player& p, const char*) {
  Trail& t = p.trail;
  while (t.count > 0 && !t.entries[static_cast<std::size_t>(t.count - 1)].is_call()) PopTrail(p);
  if (t.count > 0) {
    p.script_cursor = t.entries[static_cast<std::size_t>(t.count - 1)].line;
    PopTrail(p);
  } else {
    p.script_cursor = p.lesson.end();
  }
}

const char* e_line_text(const char* line) {
  if (SkipBlanks(line) != 'e') return nullptr;
  return line + 1;
}

namespace {

// Moves to the next line; a scan that runs off the end of the script is an error.
void next_scanned_line(Player& p, const char*& line) {
  NextLine(line, 1);
  if (line >= p.lesson.end()) ScriptError(p, "If no terminado"_cp);
}

}  // namespace

void cmd_if(Player& p, const char* operand) {
  const std::string_view answer = p.win().answer;
  const char* text = operand;
  SkipBlanks(text);
  if (texts_match(text, answer)) return;
  for (const char* line = p.script_cursor;;) {
    next_scanned_line(p, line);
    const char* rest = e_line_text(line);
    if (rest == nullptr) continue;
    if (*rest == '\0') {
      p.script_cursor = line;  // the end line: the block is over
      return;
    }
    SkipBlanks(rest);
    if (texts_match(rest, answer)) {
      p.script_cursor = line;  // this branch runs
      return;
    }
  }
}

void cmd_else(Player& p, const char* operand) {
  const char* text = operand;
  if (SkipBlanks(text) == '\0') return;  // the end of the block
  // Another branch, reached after the one before it ran: pass on to the end line.
  for (const char* line = p.script_cursor;;) {
    next_scanned_line(p, line);
    const char* rest = e_line_text(line);
    if (rest != nullptr && *rest == '\0') {
      p.script_cursor = line;
      return;
    }
  }
}

void cmd_back(Player& p, const char* operand) {
  const BackOperand read = read_back_operand(operand);
  if (!read.ok) BadParameters(p);
  NavigateBack(p, read.target, IncludeCurrent::kYes);
}

}  // namespace player
