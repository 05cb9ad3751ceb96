// The step view drawn on the screen model: source, calls and variables with their pointers' arrows, heap, output, input.
#include "practica/step_view.hpp"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "platform/text/cp437.hpp"
#include "practica/step_text.hpp"

namespace practica {

namespace {

using platform::Cell;
using platform::Screen;

// Where things are on the 80x25 screen.
constexpr int kTitleRow = 1;
constexpr int kHeaderRow = 2;
constexpr int kPaneTop = 3;
constexpr int kPaneBottom = 19;
constexpr int kPaneRows = kPaneBottom - kPaneTop + 1;
constexpr int kIoHeaderRow = 20;
constexpr int kIoTop = 21;
constexpr int kIoBottom = 23;
constexpr int kMessageRow = 24;
constexpr int kStatusRow = 25;
constexpr int kSourceRight = 43;
constexpr int kSourceTextCol = 7;
constexpr int kDividerCol = 44;
constexpr int kFirstLaneCol = 45;  // three columns of arrow lanes, then the memory's text
constexpr int kLanes = 3;
constexpr int kMemoryCol = kFirstLaneCol + kLanes;
constexpr int kMemoryWidth = Screen::kCols - kMemoryCol + 1;
constexpr int kOutputRight = 53;
constexpr int kInputCol = 55;

// Colours, as PC attributes.
constexpr std::uint8_t kText = 0x07;
constexpr std::uint8_t kBar = 0x70;
constexpr std::uint8_t kHeading = 0x0B;
constexpr std::uint8_t kCurrentLine = 0x1F;
constexpr std::uint8_t kExecutedMark = 0x0B;
constexpr std::uint8_t kChanged = 0x0E;
constexpr std::uint8_t kIndex = 0x03;
constexpr std::uint8_t kArrow = 0x0D;
constexpr std::uint8_t kAlarm = 0x0C;
constexpr std::uint8_t kStopLine = 0x4F;
constexpr std::uint8_t kUnread = 0x08;
constexpr std::uint8_t kHelp = 0x1F;

// Code page 437 glyphs.
constexpr char kCurrentMark = '\x10';   // ►
constexpr char kExecutedGlyph = '\x07';  // •
constexpr char kMore = '\xAF';           // », where a line goes on past the edge
constexpr char kVertical = '\xB3';       // │
constexpr char kHorizontal = '\xC4';     // ─
constexpr char kCross = '\xC5';          // ┼
constexpr char kDownRight = '\xDA';      // ┌
constexpr char kUpRight = '\xC0';        // └
constexpr char kTeeDown = '\xC2';        // ┬
constexpr char kArrowHead = '\x10';      // ►
constexpr char kUpMark = '\x1E';         // ▲
constexpr char kDownMark = '\x1F';       // ▼

// A UTF-8 text as code page 437, with what the page lacks as '?'.
std::string cp(std::string_view utf8) {
  std::string text(utf8);
  for (std::size_t at = text.find("…"); at != std::string::npos; at = text.find("…", at))
    text.replace(at, std::string("…").size(), "...");
  return cp437::from_utf8(text, '?');
}

// Writes CP437 text from `col` on `row`, no further than `last_col`; a text cut short
// ends in ». Returns the column after it.
int put(Screen& screen, int col, int row, std::string_view text, std::uint8_t attr, int last_col = Screen::kCols) {
  for (std::size_t i = 0; i < text.size() && col <= last_col; ++i, ++col) {
    const bool cut = col == last_col && i + 1 < text.size();
    screen.at(col, row) = Cell{static_cast<std::uint8_t>(cut ? kMore : text[i]), attr};
  }
  return col;
}

void fill_row(Screen& screen, int row, int from, int to, std::uint8_t attr, char ch = ' ') {
  for (int col = from; col <= to; ++col) screen.at(col, row) = Cell{static_cast<std::uint8_t>(ch), attr};
}

// A character the screen shows as itself: controls and bytes of broken text become a dot.
std::string printable(std::string_view bytes) {
  std::string out;
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    out += b < 0x20 || b == 0x7F ? '.' : c;
  }
  return out;
}

// A source line as shown: tabs to the next multiple of 4, then CP437.
std::string shown_source(std::string_view line) {
  std::string out;
  for (const char c : line) {
    if (c == '\t') out.append(4 - out.size() % 4, ' ');
    else if (c != '\r') out += c;
  }
  return cp(out);
}

int depth_of(const Step& step) { return step.frames.empty() ? 0 : step.frames.front().depth; }

// ---------------------------------------------------------------------------------------------
// The memory pane, built as rows of cells and then placed on the screen.

struct MemoryRow {
  std::array<Cell, kMemoryWidth> cells{};
  int used = 0;
  std::string key;        // what a pointer's target names it by: "x", "pt.x", "bloque 2"
  std::string owner;      // whose it is: the function of its call, "global", or "" for the heap
  std::string points_at;  // for a row holding a pointer to something named: that name

  MemoryRow() { cells.fill(Cell{' ', kText}); }
  void add(std::string_view cp437_text, std::uint8_t attr) {
    for (const char c : cp437_text) {
      if (used == kMemoryWidth) {
        cells[kMemoryWidth - 1] = Cell{static_cast<std::uint8_t>(kMore), attr};
        return;
      }
      cells[static_cast<std::size_t>(used++)] = Cell{static_cast<std::uint8_t>(c), attr};
    }
  }
  int first_text() const {
    for (int i = 0; i < kMemoryWidth; ++i)
      if (cells[static_cast<std::size_t>(i)].ch != ' ') return i;
    return kMemoryWidth;
  }
};

// Element i of what an array held a step ago, if it was an array that long.
const Value* item_before(const Value* before, std::size_t i) {
  return before && before->kind == Value::Kind::kArray && i < before->items.size() ? &before->items[i] : nullptr;
}

bool is_simple(const Value& v) {
  return v.kind == Value::Kind::kNumber || v.kind == Value::Kind::kUninitialised || v.kind == Value::Kind::kPointer;
}

// A char is recorded as "104 'h'" when it is a printable character.
bool is_character(const Value& v) {
  const std::string& t = v.text;
  const auto quote = t.find(" '");
  return v.kind == Value::Kind::kNumber && quote != std::string::npos && t.size() >= quote + 4 && t.back() == '\'';
}

// An element as it goes in its box: a character as itself and, in an array of
// characters, the end of a string as \0.
std::string box_text(const Value& v, bool characters) {
  if (is_character(v)) {
    const std::size_t quote = v.text.find(" '");
    return cp(v.text.substr(quote + 2, v.text.size() - quote - 3));
  }
  if (characters && v.kind == Value::Kind::kNumber && v.text == "0") return "\\0";
  return cp(value_text(v));
}

class MemoryPane {
 public:
  std::vector<MemoryRow> rows;
  std::string owner;  // of the rows started from now on

  // A variable, an element or a field and what it holds, `before` what it held a step ago
  // (nullptr: it is new, and shown as changed).
  void value(int indent, const std::string& name, const std::string& key, const Value& v, const Value* before) {
    const bool changed = before == nullptr || !(*before == v);
    switch (v.kind) {
      case Value::Kind::kNumber:
      case Value::Kind::kUninitialised:
      case Value::Kind::kPointer: {
        MemoryRow& row = start(indent, key);
        row.add(cp(name), kText);
        row.add(v.kind == Value::Kind::kPointer ? " " : " = ", kText);
        row.add(cp(value_text(v)), changed ? kChanged : kText);
        if (v.kind == Value::Kind::kPointer && v.target == Value::Target::kNamed) row.points_at = v.text;
        return;
      }
      case Value::Kind::kArray:
        if (std::all_of(v.items.begin(), v.items.end(), is_simple)) return boxes(indent, name, key, v, before);
        start(indent, key).add(cp(name), kText);
        for (std::size_t i = 0; i < v.items.size() && i < kNestedItems; ++i) {
          const std::string index = "[" + std::to_string(i) + "]";
          value(indent + 2, index, key + index, v.items[i], item_before(before, i));
        }
        if (v.count > std::min(v.items.size(), kNestedItems))
          start(indent + 2, "").add(cp("... (" + std::to_string(v.count) + " en total)"), kIndex);
        return;
      case Value::Kind::kStruct:
        start(indent, key).add(cp(name), kText);
        fields(indent + 2, key, v, before);
        return;
    }
  }

  // A structure's fields, a row each: ".x = 1".
  void fields(int indent, const std::string& key, const Value& v, const Value* before) {
    for (std::size_t i = 0; i < v.fields.size(); ++i) {
      const NamedValue& f = v.fields[i];
      const Value* was = nullptr;
      if (before && before->kind == Value::Kind::kStruct && i < before->fields.size() &&
          before->fields[i].name == f.name)
        was = &before->fields[i].value;
      value(indent, "." + f.name, key + "." + f.name, f.value, was);
    }
  }

  MemoryRow& start(int indent, const std::string& key) {
    rows.emplace_back();
    rows.back().used = std::min(indent, kMemoryWidth);
    rows.back().key = key;
    rows.back().owner = owner;
    return rows.back();
  }

 private:
  static constexpr std::size_t kNestedItems = 8;

  // An array of plain elements as a row of boxes, each as wide as its element or its
  // index, the indexes under them, folded when they do not fit:
  // "t │ 1 │ 7 │ 30 │" over "    0   1   2".
  void boxes(int indent, const std::string& name, const std::string& key, const Value& v, const Value* before) {
    const bool characters = std::any_of(v.items.begin(), v.items.end(), is_character);
    std::vector<std::string> texts;
    std::vector<int> widths;
    for (std::size_t i = 0; i < v.items.size(); ++i) {
      texts.push_back(box_text(v.items[i], characters).substr(0, 10));
      widths.push_back(static_cast<int>(std::max(texts.back().size(), std::to_string(i).size())));
    }
    // The width of the first n boxes, with `pad` blanks each side of their text.
    const auto needed = [&](std::size_t n, int pad) {
      int total = 1;
      for (std::size_t i = 0; i < n; ++i) total += widths[i] + 2 * pad + 1;
      return total;
    };
    const std::size_t n = texts.size();
    MemoryRow* row = &start(indent, key);
    row->add(cp(name) + " ", kText);
    int room = kMemoryWidth - row->used;
    if (needed(std::min<std::size_t>(n, 4), 1) > room) {
      // Too little room beside a long name: the boxes go on a row of their own.
      row = &start(indent + 2, key);
      room = kMemoryWidth - row->used;
    }
    const int pad = needed(n, 1) <= room || needed(n, 0) > room ? 1 : 0;
    const bool folded = v.count > n || needed(n, pad) > room;
    const int fold_width = 3 + 2 * pad + 1;
    std::size_t shown = n;
    if (folded) {
      shown = 0;
      while (shown < n && needed(shown + 1, pad) + fold_width <= room) ++shown;
      shown = std::max<std::size_t>(shown, 1);
    }
    // Rows are reached by their place: starting one may move the others.
    const std::size_t row_at = static_cast<std::size_t>(row - rows.data());
    start(0, "");
    row = &rows[row_at];
    MemoryRow& numbers = rows.back();
    row->add(std::string(1, kVertical), kText);
    for (std::size_t i = 0; i < shown; ++i) {
      const Value* was = item_before(before, i);
      const bool changed = !was || !(*was == v.items[i]);
      const int inner = widths[i] + 2 * pad;
      const std::string& t = texts[i];
      const int left = (inner - static_cast<int>(t.size()) + 1) / 2;
      const int box_col = row->used;
      row->add(std::string(static_cast<std::size_t>(left), ' ') + t +
                   std::string(static_cast<std::size_t>(inner - left - static_cast<int>(t.size())), ' '),
               changed ? kChanged : kText);
      row->add(std::string(1, kVertical), kText);
      const std::string label = std::to_string(i);
      numbers.used = box_col + (inner - static_cast<int>(label.size())) / 2;
      numbers.add(label, kIndex);
    }
    if (folded) {
      const int fold_col = row->used;
      row->add(std::string(static_cast<std::size_t>(pad), ' ') + "..." + std::string(static_cast<std::size_t>(pad), ' ') +
                   kVertical,
               kIndex);
      numbers.used = fold_col;
      numbers.add("de " + std::to_string(v.count), kIndex);
    }
    numbers.used = kMemoryWidth;
  }
};

// The frame of `previous` that is the same call as `frame`: at its depth, of the same function.
const Frame* same_call(const Step* previous, const Frame& frame) {
  if (!previous) return nullptr;
  for (const Frame& f : previous->frames)
    if (f.depth == frame.depth) return f.function == frame.function ? &f : nullptr;
  return nullptr;
}

const Value* before_of(const Frame* was, const std::string& name) {
  if (!was) return nullptr;
  for (const NamedValue& v : was->variables)
    if (v.name == name) return &v.value;
  return nullptr;
}

MemoryPane build_memory(const Recording& r, std::size_t index) {
  const Step& step = r.steps[index];
  const Step* previous = index > 0 ? &r.steps[index - 1] : nullptr;
  MemoryPane pane;
  for (std::size_t i = 0; i < step.frames.size(); ++i) {
    const Frame& f = step.frames[i];
    const Frame* was = same_call(previous, f);
    pane.owner = f.function;
    MemoryRow& head = pane.start(0, "");
    head.add(cp(f.function), kHeading);
    if (i > 0) head.add(cp("  (línea " + std::to_string(f.line) + ")"), kIndex);
    if (f.variables.empty()) pane.start(2, "").add(cp("(sin variables)"), kIndex);
    // A call seen for the first time shows all it holds as new; the first step shows nothing as changed.
    for (const NamedValue& v : f.variables)
      pane.value(2, v.name, v.name, v.value, !previous ? &v.value : was ? before_of(was, v.name) : nullptr);
  }
  if (!step.frames.empty() && step.frames.back().depth > 0)
    pane.start(0, "").add(cp("(y " + std::to_string(step.frames.back().depth) + " llamadas más)"), kIndex);
  if (!step.globals.empty()) {
    pane.owner = "global";
    pane.start(0, "").add(cp("globales"), kHeading);
    for (const NamedValue& v : step.globals) {
      const Value* was = nullptr;
      if (previous)
        for (const NamedValue& o : previous->globals)
          if (o.name == v.name) was = &o.value;
      pane.value(2, v.name, v.name, v.value, previous ? was : &v.value);
    }
  }
  if (!step.heap.empty()) {
    pane.owner = "";
    pane.start(0, "").add(cp("memoria dinámica"), kHeading);
    const bool at_end = index + 1 == r.steps.size();
    const std::vector<const HeapBlock*> leaks = at_end ? leaked_blocks(r) : std::vector<const HeapBlock*>{};
    for (const HeapBlock& b : step.heap) {
      const HeapBlock* old = nullptr;
      if (previous)
        for (const HeapBlock& o : previous->heap)
          if (o.number == b.number) old = &o;
      MemoryRow& head = pane.start(2, block_name(b));
      const bool is_new = previous && !old;
      head.add(cp(block_name(b)), is_new ? kChanged : kText);
      if (b.freed) {
        head.add(cp(": liberado"), old && !old->freed ? kChanged : kAlarm);
        continue;
      }
      head.add(cp(": " + std::to_string(b.size_bytes) + (b.size_bytes == 1 ? " byte" : " bytes") + ", línea " +
                  std::to_string(b.line)),
               kIndex);
      const Value& c = b.contents;
      const Value* was = old && !old->freed ? &old->contents : nullptr;
      const Value* first = previous ? was : &c;
      if (c.kind == Value::Kind::kArray && c.count == 1 && c.items.size() == 1) {
        const Value& only = c.items[0];
        const Value* only_was = item_before(first, 0);
        if (only.kind == Value::Kind::kStruct) {
          pane.fields(4, block_name(b), only, only_was);
        } else {
          pane.value(4, "valor", block_name(b) + " valor", only, only_was);
        }
      } else if (c.kind == Value::Kind::kArray && !c.items.empty()) {
        pane.value(4, "", block_name(b) + " contenido", c, first);
      }
      if (std::find(leaks.begin(), leaks.end(), &b) != leaks.end())
        pane.start(4, "").add(cp("sin liberar: fuga de memoria"), kAlarm);
    }
  }
  return pane;
}

// The row a pointer's target is shown on: the name itself, or the variable, element or
// block it is part of ("t[2]" is on t's row, "bloque 1 [3]" on the block's).
// A name that says whose it is, "lista (main)", is looked for among that call's rows.
int target_row(const std::vector<MemoryRow>& rows, std::string target) {
  std::string owner;
  bool any_owner = true;
  if (const auto open = target.rfind(" ("); open != std::string::npos && target.back() == ')') {
    owner = target.substr(open + 2, target.size() - open - 3);
    target.erase(open);
    any_owner = false;
  }
  for (;;) {
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (!rows[i].key.empty() && rows[i].key == target && (any_owner || rows[i].owner == owner))
        return static_cast<int>(i);
    std::size_t cut = std::string::npos;
    for (const std::string_view mark : {" + ", " [", "[", "."}) {
      const std::size_t at = target.rfind(mark);
      if (at != std::string::npos && at > 0 && (cut == std::string::npos || at > cut)) cut = at;
    }
    if (cut == std::string::npos) return -1;
    target.erase(cut);
  }
}

void put_cell(Screen& screen, int col, int row, char ch, std::uint8_t attr) {
  screen.at(col, row) = Cell{static_cast<std::uint8_t>(ch), attr};
}

// The arrows from pointers to what they point at, where both are in view: in the lanes
// left of the memory's text, the shortest nearest the text.
void draw_arrows(Screen& screen, const std::vector<MemoryRow>& rows, int first_row) {
  struct Arrow {
    int from = 0;
    int to = 0;
  };
  std::vector<Arrow> arrows;
  const int last_row = first_row + kPaneRows - 1;
  for (int i = first_row; i <= last_row && i < static_cast<int>(rows.size()); ++i) {
    const MemoryRow& row = rows[static_cast<std::size_t>(i)];
    if (row.points_at.empty()) continue;
    const int to = target_row(rows, row.points_at);
    if (to < first_row || to > last_row || to == i) continue;
    arrows.push_back({i, to});
  }
  std::stable_sort(arrows.begin(), arrows.end(),
                   [](const Arrow& a, const Arrow& b) { return std::abs(a.to - a.from) < std::abs(b.to - b.from); });
  std::array<std::vector<std::pair<int, int>>, kLanes> taken;
  const auto screen_row = [first_row](int r) { return kPaneTop + r - first_row; };
  for (const Arrow& a : arrows) {
    const int top = std::min(a.from, a.to);
    const int bottom = std::max(a.from, a.to);
    int lane = -1;
    for (int l = kLanes - 1; l >= 0 && lane < 0; --l) {
      bool free = true;
      for (const auto& [t, b] : taken[static_cast<std::size_t>(l)]) free = free && (bottom < t || top > b);
      if (free) lane = l;
    }
    if (lane < 0) continue;
    taken[static_cast<std::size_t>(lane)].push_back({top, bottom});
    const int col = kFirstLaneCol + lane;
    for (int r = top + 1; r < bottom; ++r) {
      Cell& c = screen.at(col, screen_row(r));
      put_cell(screen, col, screen_row(r), c.ch == static_cast<std::uint8_t>(kHorizontal) ? kCross : kVertical, kArrow);
    }
    // Along the pointer's row up to its name; along the target's row to a head before it.
    const auto along = [&](int r, bool head) {
      const int text_col = kMemoryCol + rows[static_cast<std::size_t>(r)].first_text();
      const int end = head ? text_col - 1 : text_col;
      put_cell(screen, col, screen_row(r), r == top ? kDownRight : kUpRight, kArrow);
      for (int c = col + 1; c < end; ++c) {
        Cell& cell = screen.at(c, screen_row(r));
        const bool crossing = cell.ch == static_cast<std::uint8_t>(kVertical);
        put_cell(screen, c, screen_row(r), crossing ? kCross : kHorizontal, kArrow);
      }
      if (head) put_cell(screen, end, screen_row(r), kArrowHead, kArrow);
    };
    along(a.from, false);
    along(a.to, true);
  }
}

// ---------------------------------------------------------------------------------------------

void draw_source(const Recording& r, const Step& step, bool at_end, Screen& screen) {
  const int lines = static_cast<int>(r.source_lines.size());
  int first = std::max(1, step.line - kPaneRows / 2);
  first = std::max(1, std::min(first, lines - kPaneRows + 1));
  const bool stopped_here = at_end && r.end == RecordingEnd::kSignal;
  for (int i = 0; i < kPaneRows; ++i) {
    const int line = first + i;
    const int row = kPaneTop + i;
    if (line > lines) break;
    const bool current = line == step.line;
    const std::uint8_t attr = current ? (stopped_here ? kStopLine : kCurrentLine) : kText;
    fill_row(screen, row, 1, kSourceRight, attr);
    const std::string number = std::to_string(line);
    put(screen, std::max(1, 5 - static_cast<int>(number.size())), row, number, current ? attr : kIndex, 4);
    if (current) put_cell(screen, 5, row, kCurrentMark, attr);
    else if (line == step.executed_line) put_cell(screen, 5, row, kExecutedGlyph, kExecutedMark);
    put(screen, kSourceTextCol, row, shown_source(r.source_lines[static_cast<std::size_t>(line - 1)]), attr,
        kSourceRight);
  }
}

// The last `rows` lines of `text` up to byte `end`, the bytes from `fresh` on marked.
void draw_tail(Screen& screen, std::string_view text, std::size_t end, std::size_t fresh, int from_col, int to_col,
               std::uint8_t attr, std::uint8_t fresh_attr, std::uint8_t rest_attr = 0, std::size_t rest_end = 0) {
  // The text shown runs to rest_end (the input not read yet, in its own colour) or to end.
  const std::size_t shown_end = std::max(end, rest_end);
  // Lines are cut at line ends; the last may be unfinished.
  std::vector<std::pair<std::size_t, std::size_t>> lines;  // [start, stop)
  std::size_t start = 0;
  for (std::size_t i = 0; i < shown_end; ++i)
    if (text[i] == '\n') {
      lines.push_back({start, i});
      start = i + 1;
    }
  if (start < shown_end || lines.empty()) lines.push_back({start, shown_end});
  // The window ends at the line holding `end`, so that what is read or written now is in view.
  std::size_t last = 0;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].first <= end) last = i;
  const int rows = kIoBottom - kIoTop + 1;
  const std::size_t first = last + 1 >= static_cast<std::size_t>(rows) ? last + 1 - rows : 0;
  for (std::size_t i = first; i < lines.size() && i < first + rows; ++i) {
    const int row = kIoTop + static_cast<int>(i - first);
    int col = from_col;
    for (std::size_t b = lines[i].first; b < lines[i].second && col <= to_col; ++b) {
      const std::uint8_t a = b >= end ? rest_attr : b >= fresh ? fresh_attr : attr;
      // A multi-byte character is taken whole.
      std::size_t n = 1;
      if (static_cast<unsigned char>(text[b]) >= 0xC0) {
        while (b + n < lines[i].second && (static_cast<unsigned char>(text[b + n]) & 0xC0) == 0x80) ++n;
      }
      const std::string g = cp(printable(text.substr(b, n)));
      col = put(screen, col, row, g.empty() ? "?" : g.substr(0, 1), a, to_col);
      b += n - 1;
    }
  }
}

std::string message_line(const Recording& r, const StepViewState& state) {
  if (!state.typed_number.empty()) return "Ir al paso: " + state.typed_number + "_   (Intro para ir, Esc para dejarlo)";
  if (r.input_ended_step == static_cast<int>(state.index) && state.index + 1 < r.steps.size())
    return "Aquí se acabó la entrada: el programa esperaba datos en la línea " + std::to_string(r.input_ended_line) +
           ".";
  if (state.index + 1 == r.steps.size()) {
    std::string text = end_text(r);
    const std::size_t leaks = leaked_blocks(r).size();
    text = text.substr(0, text.find('\n'));
    if (leaks == 1) text += " Queda un bloque sin liberar.";
    if (leaks > 1) text += " Quedan " + std::to_string(leaks) + " bloques sin liberar.";
    return text;
  }
  if (state.index == 0) return "Pulse \xe2\x86\x92 o Espacio para ejecutar la línea marcada; F1, todas las teclas.";
  return "";
}

void draw_help(Screen& screen) {
  static constexpr std::string_view kLines[] = {
      "Teclas del paso a paso",
      "",
      "\xe2\x86\x92 o Espacio    el paso siguiente: ejecuta la línea",
      "\xe2\x86\x90              el paso anterior",
      "\xe2\x86\x93              el paso siguiente sin entrar en las",
      "               funciones que llama la línea",
      "\xe2\x86\x91              hasta salir de la función actual",
      "Inicio, Fin    el primer paso, el último",
      "número e Intro ese paso",
      "RePág, AvPág   sube o baja la memoria",
      "Esc o q        termina",
      "",
      "Pulse una tecla para volver.",
  };
  constexpr int kWidth = 54;
  constexpr int kLeft = (Screen::kCols - kWidth) / 2 + 1;
  constexpr int kTop = 5;
  const int height = static_cast<int>(std::size(kLines)) + 2;
  for (int r = 0; r < height; ++r) fill_row(screen, kTop + r, kLeft, kLeft + kWidth - 1, kHelp);
  put_cell(screen, kLeft, kTop, '\xC9', kHelp);
  put_cell(screen, kLeft + kWidth - 1, kTop, '\xBB', kHelp);
  put_cell(screen, kLeft, kTop + height - 1, '\xC8', kHelp);
  put_cell(screen, kLeft + kWidth - 1, kTop + height - 1, '\xBC', kHelp);
  fill_row(screen, kTop, kLeft + 1, kLeft + kWidth - 2, kHelp, '\xCD');
  fill_row(screen, kTop + height - 1, kLeft + 1, kLeft + kWidth - 2, kHelp, '\xCD');
  for (int r = 1; r < height - 1; ++r) {
    put_cell(screen, kLeft, kTop + r, '\xBA', kHelp);
    put_cell(screen, kLeft + kWidth - 1, kTop + r, '\xBA', kHelp);
    put(screen, kLeft + 3, kTop + r, cp(kLines[r - 1]), kHelp, kLeft + kWidth - 3);
  }
}

}  // namespace

std::size_t step_after(const Recording& r, std::size_t index, StepMove move) {
  const std::size_t n = r.steps.size();
  if (n == 0) return 0;
  index = std::min(index, n - 1);
  const auto first_after = [&](auto&& wanted) {
    for (std::size_t j = index + 1; j < n; ++j)
      if (wanted(depth_of(r.steps[j]))) return j;
    return n - 1;
  };
  const int depth = depth_of(r.steps[index]);
  switch (move) {
    case StepMove::kNext:
      return std::min(index + 1, n - 1);
    case StepMove::kBack:
      return index == 0 ? 0 : index - 1;
    case StepMove::kOver:
      return first_after([depth](int d) { return d <= depth; });
    case StepMove::kOut:
      return first_after([depth](int d) { return d < depth; });
    case StepMove::kFirst:
      return 0;
    case StepMove::kLast:
      return n - 1;
  }
  return index;
}

KeyOutcome press_step_key(const Recording& r, StepViewState& state, platform::KeyCode key) {
  namespace key_code = platform::key;
  if (state.help_shown) {
    state.help_shown = false;
    return key == key_code::kBreak ? KeyOutcome::kLeave : KeyOutcome::kRedraw;
  }
  const auto go = [&](StepMove move) {
    state.index = step_after(r, state.index, move);
    state.typed_number.clear();
    return KeyOutcome::kRedraw;
  };
  if (key >= '0' && key <= '9') {
    if (state.typed_number.size() < 6) state.typed_number += static_cast<char>(key);
    return KeyOutcome::kRedraw;
  }
  switch (key) {
    case key_code::kRight:
    case ' ':
      return go(StepMove::kNext);
    case key_code::kLeft:
      return go(StepMove::kBack);
    case key_code::kDown:
      return go(StepMove::kOver);
    case key_code::kUp:
      return go(StepMove::kOut);
    case key_code::kHome:
      return go(StepMove::kFirst);
    case key_code::kEnd:
      return go(StepMove::kLast);
    case key_code::kReturn:
      if (state.typed_number.empty()) return go(StepMove::kNext);
      if (!r.steps.empty()) {
        const std::size_t wanted = std::stoul(state.typed_number);
        state.index = std::clamp<std::size_t>(wanted, 1, r.steps.size()) - 1;
      }
      state.typed_number.clear();
      return KeyOutcome::kRedraw;
    case key_code::kBackspace:
      if (state.typed_number.empty()) return go(StepMove::kBack);
      state.typed_number.pop_back();
      return KeyOutcome::kRedraw;
    case key_code::kPgDn:
      state.memory_scroll += kPaneRows / 2;
      return KeyOutcome::kRedraw;
    case key_code::kPgUp:
      state.memory_scroll = std::max(0, state.memory_scroll - kPaneRows / 2);
      return KeyOutcome::kRedraw;
    case key_code::kF1:
    case '?':
      state.help_shown = true;
      return KeyOutcome::kRedraw;
    case key_code::kEsc:
      if (!state.typed_number.empty()) {
        state.typed_number.clear();
        return KeyOutcome::kRedraw;
      }
      return KeyOutcome::kLeave;
    case 'q':
    case 'Q':
    case key_code::kBreak:
      return KeyOutcome::kLeave;
    default:
      return KeyOutcome::kIgnored;
  }
}

void draw_step_view(const Recording& r, const std::string& title, const StepViewState& state, Screen& screen) {
  screen.fill(Cell{' ', kText});
  const std::size_t n = r.steps.size();
  const std::size_t index = n == 0 ? 0 : std::min(state.index, n - 1);

  // The title, and the two panes' headings.
  fill_row(screen, kTitleRow, 1, Screen::kCols, kBar);
  put(screen, 2, kTitleRow, cp("Paso a paso: " + title), kBar);
  fill_row(screen, kHeaderRow, 1, kSourceRight, kText);
  put(screen, 2, kHeaderRow, cp("Programa"), kHeading);
  put(screen, 14, kHeaderRow, std::string(1, kCurrentMark), kText);
  put(screen, 16, kHeaderRow, cp("la que sigue"), kIndex);
  put(screen, 30, kHeaderRow, std::string(1, kExecutedGlyph), kExecutedMark);
  put(screen, 32, kHeaderRow, cp("la ejecutada"), kIndex);
  put(screen, kMemoryCol, kHeaderRow, cp("Llamadas y variables"), kHeading);
  for (int row = kHeaderRow; row <= kPaneBottom; ++row) put_cell(screen, kDividerCol, row, kVertical, kText);

  // The output and input, under a rule.
  fill_row(screen, kIoHeaderRow, 1, Screen::kCols, kText, kHorizontal);
  put_cell(screen, kDividerCol, kIoHeaderRow, '\xC1', kText);  // ┴
  put_cell(screen, kInputCol - 1, kIoHeaderRow, kTeeDown, kText);
  put(screen, 3, kIoHeaderRow, cp(" Lo que escribe el programa "), kHeading);
  put(screen, kInputCol + 1, kIoHeaderRow, cp(" Lo que lee "), kHeading);
  for (int row = kIoTop; row <= kIoBottom; ++row) put_cell(screen, kInputCol - 1, row, kVertical, kText);

  fill_row(screen, kStatusRow, 1, Screen::kCols, kBar);
  if (n == 0) {
    put(screen, 2, kMessageRow, cp(end_text(r).substr(0, end_text(r).find('\n'))), kAlarm);
    put(screen, 2, kStatusRow, cp("No hay pasos que mostrar.   Esc: termina"), kBar);
    return;
  }
  const Step& step = r.steps[index];
  const bool at_end = index + 1 == n;
  std::string where = step.frames.empty() ? "" : step.frames.front().function + ", ";
  where += "línea " + std::to_string(step.line);
  put(screen, Screen::kCols - static_cast<int>(cp(where).size()), kTitleRow, cp(where), kBar);

  draw_source(r, step, at_end, screen);

  // The memory, scrolled, with marks where it goes on above or below.
  const MemoryPane pane = build_memory(r, index);
  const int rows = static_cast<int>(pane.rows.size());
  const int scroll = std::clamp(state.memory_scroll, 0, std::max(0, rows - kPaneRows));
  for (int i = 0; i < kPaneRows && scroll + i < rows; ++i) {
    const MemoryRow& row = pane.rows[static_cast<std::size_t>(scroll + i)];
    for (int c = 0; c < kMemoryWidth; ++c) screen.at(kMemoryCol + c, kPaneTop + i) = row.cells[static_cast<std::size_t>(c)];
  }
  draw_arrows(screen, pane.rows, scroll);
  if (scroll > 0) put_cell(screen, Screen::kCols, kPaneTop, kUpMark, kArrow);
  if (scroll + kPaneRows < rows) put_cell(screen, Screen::kCols, kPaneBottom, kDownMark, kArrow);

  // Output written so far, the last step's part marked; input, what is read apart from the rest.
  const std::size_t written = std::min(step.output_bytes, r.output.size());
  const std::size_t written_before = index > 0 ? std::min(r.steps[index - 1].output_bytes, written) : 0;
  draw_tail(screen, r.output, written, written_before, 2, kOutputRight, kText, kChanged);
  if (r.input.empty()) {
    put(screen, kInputCol + 1, kIoTop, cp("(no se le da entrada)"), kIndex);
  } else {
    const std::size_t read = std::min(step.input_bytes, r.input.size());
    const std::size_t read_before = index > 0 ? std::min(r.steps[index - 1].input_bytes, read) : 0;
    draw_tail(screen, r.input, read, read_before, kInputCol + 1, Screen::kCols, kText, kChanged, kUnread,
              r.input.size());
  }

  // A message too long for its row takes the row above it too, cut at a blank.
  std::string message = cp(message_line(r, state));
  const bool alarm = at_end && (r.end != RecordingEnd::kExited || !leaked_blocks(r).empty());
  constexpr std::size_t kMessageWidth = Screen::kCols - 2;
  if (message.size() > kMessageWidth) {
    std::size_t cut = message.rfind(' ', kMessageWidth);
    if (cut == std::string::npos || cut == 0) cut = kMessageWidth;
    fill_row(screen, kMessageRow - 1, 1, Screen::kCols, kText);
    put(screen, 2, kMessageRow - 1, message.substr(0, cut), alarm ? kAlarm : kHeading);
    message.erase(0, cut + (message[cut] == ' ' ? 1 : 0));
  }
  put(screen, 2, kMessageRow, message, alarm ? kAlarm : kHeading);

  const std::string counter = "Paso " + std::to_string(index + 1) + " de " + std::to_string(n);
  const int col = put(screen, 2, kStatusRow, cp(counter), kBar);
  put(screen, std::max(col + 2, 21), kStatusRow,
      cp("\xe2\x86\x92 sigue  \xe2\x86\x90 atrás  \xe2\x86\x93 sin entrar  \xe2\x86\x91 sale  F1 teclas  Esc"),
      kBar);

  if (state.help_shown) draw_help(screen);
}

}  // namespace practica
