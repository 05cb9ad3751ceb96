// The text form of a recording: each step's line and what changed in it, in Spanish.
#include "practica/step_text.hpp"

#include <algorithm>
#include <csignal>
#include <string_view>
#include <utility>

#include "platform/text/ascii.hpp"
#include "practica/report.hpp"

namespace practica {

namespace {

// Arrays longer than this are shown folded: their first items, then how many there are.
constexpr std::size_t kShownItems = 16;
// Smaller than kShownItems, so a fold hides at least seven items and never just one: 16 items are
// shown whole, 17 as ten and then "… (17 en total)".
constexpr std::size_t kFoldedItems = 10;

// A piece of text safe to write on one line of a terminal.
std::string one_line(const std::string& text) {
  std::string out = safe_text(text);
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

std::string joined(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : ", ") + p;
  return out;
}

// Program output or input as a quoted piece of text, its newlines as \n.
std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '\n') out += "\\n";
    else if (c == '\t') out += "\\t";
    else if (c == '"') out += "\\\"";
    else out += c;
  }
  // The closing quote goes on before one_line, which strips newlines at the end, and by then those
  // of the text are already the two characters \n. So "hola" and a newline keeps its \n on screen.
  return one_line(out + "\"");
}

std::string source_line(const Recording& r, int line) {
  // Lines count from 1. The test for line < 1 comes first, so a negative number is never cast to a
  // huge unsigned one. An empty result makes step_text leave the source out of the step's heading.
  if (line < 1 || static_cast<std::size_t>(line) > r.source_lines.size()) return "";
  return one_line(std::string(ascii::trimmed(r.source_lines[line - 1])));
}

// `name` joined to what it holds: "x = 3", "p → x", "[2] = 5".
std::string with_name(const std::string& name, const Value& value) {
  const std::string text = value_text(value);
  // A pointer's value_text already starts with its arrow, so it takes a blank instead of " = ".
  // With an empty name this gives " → x" or " = 3", the beginnings step_text strips for heap
  // blocks.
  if (value.kind == Value::Kind::kPointer) return name + " " + text;
  return name + " = " + text;
}

// What changed from `before` to `after`, each as "name = value", looking into arrays
// and structures of the same shape, so that a write to one element shows as that element.
void changes(const std::string& name, const Value& before, const Value& after, std::vector<std::string>& out) {
  // Equal parts add nothing, which also ends the recursion early: t going from [1, 7, 3] to [1, 9,
  // 3] gives the single entry "t[1] = 9".
  if (before == after) return;
  if (before.kind == Value::Kind::kArray && after.kind == Value::Kind::kArray && before.count == after.count &&
      before.items.size() == after.items.size()) {
    for (std::size_t i = 0; i < after.items.size(); ++i)
      changes(name + "[" + std::to_string(i) + "]", before.items[i], after.items[i], out);
    return;
  }
  // Fields are paired by position and named from `after`; only their number is compared.
  if (before.kind == Value::Kind::kStruct && after.kind == Value::Kind::kStruct &&
      before.fields.size() == after.fields.size()) {
    for (std::size_t i = 0; i < after.fields.size(); ++i)
      changes(name + "." + after.fields[i].name, before.fields[i].value, after.fields[i].value, out);
    return;
  }
  // Reached by plain values and by those whose kind or shape changed, as when "?" becomes 3. The
  // new value is given whole, since there are no matching parts to compare.
  out.push_back(with_name(name, after));
}

// Follows the order of `after`. A variable found only in `before` is not mentioned, and one found
// only in `after` is given in full.
std::vector<std::string> variable_changes(const std::vector<NamedValue>& before, const std::vector<NamedValue>& after) {
  std::vector<std::string> out;
  for (const NamedValue& v : after) {
    const NamedValue* old = nullptr;
    // The search runs on to the end, so when several variables share a name the last one is
    // compared.
    for (const NamedValue& b : before)
      if (b.name == v.name) old = &b;
    if (old) changes(v.name, old->value, v.value, out);
    else out.push_back(named_text(v));
  }
  return out;
}

std::vector<std::string> all_of(const std::vector<NamedValue>& variables) {
  std::vector<std::string> out;
  for (const NamedValue& v : variables) out.push_back(named_text(v));
  return out;
}

// A block's contents: a block of one element is that element.
const Value* block_value(const HeapBlock& b) {
  if (b.contents.kind == Value::Kind::kArray && b.contents.count == 1 && b.contents.items.size() == 1)
    return &b.contents.items[0];
  if (b.contents.kind == Value::Kind::kArray && !b.contents.items.empty()) return &b.contents;
  // Null means there are no contents to show, and callers then leave the value out. Otherwise the
  // pointer leads into `b` itself and lasts only as long as the block does.
  return nullptr;
}

std::string block_made(const HeapBlock& b) {
  std::string line = "  " + block_name(b) + " creado: " + std::to_string(b.size_bytes) +
                     (b.size_bytes == 1 ? " byte" : " bytes") + " en la línea " + std::to_string(b.line) + " (" +
                     b.function + ")";
  // A block already freed when first seen has no contents listed; step_text adds its "liberado"
  // line right after this one.
  if (!b.freed)
    if (const Value* v = block_value(b)) line += " = " + value_text(*v);
  return line;
}

std::string signal_text(const std::string& name) {
  // Goes from the recorded name to this platform's number, which signal_name needs. The numbers
  // come from the macros because some, such as SIGBUS, differ between systems.
  static const std::pair<std::string_view, int> kSignals[] = {
      {"SIGSEGV", SIGSEGV}, {"SIGFPE", SIGFPE}, {"SIGABRT", SIGABRT}, {"SIGBUS", SIGBUS},   {"SIGILL", SIGILL},
      {"SIGKILL", SIGKILL}, {"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGPIPE", SIGPIPE}, {"SIGALRM", SIGALRM}};
  for (const auto& [n, number] : kSignals)
    if (n == name) return signal_name(number) + " (" + name + ")";
  return "la señal " + one_line(name);
}

}  // namespace

std::string block_name(const HeapBlock& block) { return "bloque " + std::to_string(block.number); }

std::string value_text(const Value& value) {
  switch (value.kind) {
    case Value::Kind::kNumber:
      return one_line(value.text);
    case Value::Kind::kUninitialised:
      return "?";
    case Value::Kind::kPointer:
      switch (value.target) {
        case Value::Target::kNull:
          return "→ NULL";
        case Value::Target::kFreed:
          return "→ (liberado)";
        default:
          return "→ " + one_line(value.text);
      }
    case Value::Kind::kArray: {
      std::vector<std::string> parts;
      const bool folded = value.count > kShownItems;
      // The fold is decided by `count`, the array's full length, which can exceed the items held.
      // Hence the second bound in the loop: with a count of 100 and 6 items held, it stops at 6
      // and then adds "… (100 en total)".
      const std::size_t shown = folded ? kFoldedItems : value.items.size();
      for (std::size_t i = 0; i < shown && i < value.items.size(); ++i) parts.push_back(value_text(value.items[i]));
      if (folded) parts.push_back("… (" + std::to_string(value.count) + " en total)");
      // Appended piece by piece: g++ 12 at -O3 warns falsely (restrict) on a chain of +.
      std::string text = "[";
      return text.append(joined(parts)).append("]");
    }
    case Value::Kind::kStruct: {
      std::vector<std::string> parts;
      for (const NamedValue& f : value.fields) parts.push_back(named_text(f));
      std::string text = "{";
      return text.append(joined(parts)).append("}");
    }
  }
  return "";
}

std::string named_text(const NamedValue& named) { return with_name(named.name, named.value); }

std::string step_text(const Recording& r, std::size_t index) {
  // at() throws std::out_of_range for a bad index, so the plain indexing below works with one
  // already checked.
  const Step& step = r.steps.at(index);
  const Step* before = index > 0 ? &r.steps[index - 1] : nullptr;
  std::string out = "Paso " + std::to_string(index + 1) + " de " + std::to_string(r.steps.size()) + ": línea " +
                    std::to_string(step.line);
  if (const std::string text = source_line(r, step.line); !text.empty()) out += "   " + text;
  out += '\n';
  // Writes nothing when there are no parts, so a call, the globals or a block without changes
  // takes no line.
  const auto owner_line = [&out](const std::string& owner, const std::vector<std::string>& parts) {
    if (!parts.empty()) out += "  " + owner + ": " + joined(parts) + "\n";
  };
  // Frames are matched by their depth, which stays while calls come and go above them.
  const auto frame_at = [](const Step* in, int depth) -> const Frame* {
    if (in)
      for (const Frame& f : in->frames)
        if (f.depth == depth) return &f;
    return nullptr;
  };
  const auto same_call = [](const Frame* a, const Frame* b) { return a && b && a->function == b->function; };
  if (!before) {
    for (const Frame& f : step.frames) {
      const std::vector<std::string> parts = all_of(f.variables);
      if (parts.empty()) out += "  " + f.function + "\n";
      else owner_line(f.function, parts);
    }
    owner_line("globales", all_of(step.globals));
  } else {
    // The calls kept are those from the outermost up to the first that differs; in a
    // deep recursion, from the outermost that both steps hold. Every call above them
    // was left, or entered.
    int kept = -1;
    // Frames run from the innermost to the outermost, so back() is the shallowest one held. If one
    // step holds depths 5 to 2 and the other 4 to 1, kept starts at max(2, 1) - 1 = 1. The loop
    // then matches 2, 3 and 4, and only the call at depth 5 counts as entered or left.
    if (!step.frames.empty() && !before->frames.empty())
      kept = std::max(step.frames.back().depth, before->frames.back().depth) - 1;
    while (same_call(frame_at(&step, kept + 1), frame_at(before, kept + 1))) ++kept;
    // Innermost first, the order in which the calls returned.
    for (const Frame& f : before->frames)
      if (f.depth > kept) out += "  sale de " + f.function + "\n";
    // Outermost first, the order in which the calls were made.
    for (auto f = step.frames.rbegin(); f != step.frames.rend(); ++f) {
      if (f->depth <= kept) {
        // A call that only came into view as the recursion went back is no new call.
        if (const Frame* was = frame_at(before, f->depth))
          owner_line(f->function, variable_changes(was->variables, f->variables));
      } else {
        const std::vector<std::string> parts = all_of(f->variables);
        out += "  entra en " + f->function + (parts.empty() ? "" : ": " + joined(parts)) + "\n";
      }
    }
    owner_line("globales", variable_changes(before->globals, step.globals));
  }
  // Blocks are paired by number. A freed block has to stay in the step's list, with its flag set,
  // for its release to be reported.
  for (const HeapBlock& b : step.heap) {
    const HeapBlock* old = nullptr;
    if (before)
      for (const HeapBlock& o : before->heap)
        if (o.number == b.number) old = &o;
    if (!old) out += block_made(b) + "\n";
    // True only at the first step that shows the block freed. One made and freed since the step
    // before gets both lines, "creado" and then "liberado".
    if (b.freed && (!old || !old->freed)) {
      out += "  " + block_name(b) + " liberado\n";
      continue;
    }
    if (old && !b.freed) {
      std::vector<std::string> parts;
      const Value* was = block_value(*old);
      const Value* is = block_value(b);
      if (is && was) {
        // The empty name leaves entries such as "[1] = 5", ".valor = 3" or " = 3". Below, " = "
        // must be tested before the lone blank, or "= 3" would remain.
        changes("", *was, *is, parts);
        // Named from the block itself: ".valor = 3" is "valor = 3", " = 3" is "3".
        for (std::string& p : parts)
          if (p.rfind(".", 0) == 0) p.erase(0, 1);
          else if (p.rfind(" = ", 0) == 0) p.erase(0, 3);
          else if (p.rfind(" ", 0) == 0) p.erase(0, 1);
      } else if (is) {
        // The block had nothing to show a step ago, so its whole value is given.
        parts.push_back(value_text(*is));
      }
      owner_line(block_name(b), parts);
    }
  }
  // output_bytes is a running total, so the step's own part lies between two totals: 5 and then 12
  // gives seven bytes from byte 5. The test against the size matters because substr throws when it
  // starts past the end, though it shortens a length that runs over.
  const std::size_t out_from = before ? before->output_bytes : 0;
  if (step.output_bytes > out_from && out_from < r.output.size())
    out += "  escribe " + quoted(std::string_view(r.output).substr(out_from, step.output_bytes - out_from)) + "\n";
  const std::size_t in_from = before ? before->input_bytes : 0;
  if (step.input_bytes > in_from && in_from < r.input.size())
    out += "  lee " + quoted(std::string_view(r.input).substr(in_from, step.input_bytes - in_from)) + "\n";
  // Compared as signed numbers, so a negative input_ended_step matches no step.
  if (r.input_ended_step == static_cast<int>(index))
    out += "  la entrada se acabó: el programa esperaba datos en la línea " + std::to_string(r.input_ended_line) + "\n";
  return out;
}

// How it ended must stay on the first line, with the leaks after it: the step view's message row
// takes the text only up to the first newline.
std::string end_text(const Recording& r) {
  std::string out;
  const std::string line = std::to_string(r.end_line);
  switch (r.end) {
    case RecordingEnd::kExited:
      out = "El programa terminó con el estado " + std::to_string(r.exit_status) + ".\n";
      break;
    case RecordingEnd::kSignal:
      out = "Se detuvo por " + signal_text(r.signal) + " en la línea " + line + ".\n";
      break;
    case RecordingEnd::kStepLimit:
      out = "Se alcanzó el límite de " + std::to_string(kStepLimit) + " pasos: se muestra lo grabado.\n";
      break;
    case RecordingEnd::kTimeLimit:
      // Whole seconds, as the division drops the rest: 2500 ms would read as 2.
      out = "Se alcanzó el límite de " + std::to_string(kStepTimeLimitMs / 1000) +
            " segundos: se muestra lo grabado.\n";
      break;
    case RecordingEnd::kOutputLimit:
      out = "El programa escribió más de " + std::to_string(kStepOutputLimitBytes / 1024) +
            " KB: se muestra lo grabado.\n";
      break;
    case RecordingEnd::kInputEnded:
      out = "La entrada se acabó en la línea " + std::to_string(r.input_ended_line) +
            " y el programa siguió esperando datos: se muestra lo grabado.\n";
      break;
    case RecordingEnd::kFork:
      out = "En la línea " + line + " el programa crea otro proceso (fork): la grabación se detiene ahí.\n";
      break;
    case RecordingEnd::kExec:
      out = "En la línea " + line + " el programa ejecuta otro programa (exec): la grabación se detiene ahí.\n";
      break;
  }
  // Added whatever the ending was, so a recording stopped by a signal or a limit can list leaks
  // too.
  for (const HeapBlock* b : leaked_blocks(r))
    out += "Fuga de memoria: el " + block_name(*b) + " (" + std::to_string(b->size_bytes) +
           " bytes, creado en la línea " + std::to_string(b->line) + ", en " + b->function + ") no se liberó.\n";
  return out;
}

std::string recording_text(const Recording& r) {
  std::string out;
  // Each step_text looks back only one step, so the texts are simply joined in order. With no
  // steps, only the ending is left.
  for (std::size_t i = 0; i < r.steps.size(); ++i) out += step_text(r, i);
  return out + end_text(r);
}

}  // namespace practica
