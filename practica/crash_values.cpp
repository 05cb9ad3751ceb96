// The crash script run in gdb, what it found read back and checked, and the report's lines on it, in Spanish.
#include "practica/crash_values.hpp"

#include <signal.h>
#include <string.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string_view>

#include "practica/gdb_runner.hpp"
#include "practica/report.hpp"
#include "practica/stopping.hpp"

namespace practica {

namespace {

using Json = nlohmann::json;

// Runs the program to its stop and describes the innermost frame of the learner's file.
// Values are described, not printed: the report words them. Bytes of the program's
// strings travel as hexadecimal, whatever they are.
constexpr std::string_view kCrashScript = R"PY(
import os
import re
import sys

_SOURCE = practica_settings["source"]
_MAX_FRAMES = 64
_MAX_ITEMS = 10
_MAX_FIELDS = 8
_MAX_DEPTH = 2
_MAX_STRING = 64
_KEYWORDS = set("""auto break case char const continue default do double else enum extern float for goto
    if inline int long register restrict return short signed sizeof static struct switch typedef union
    unsigned void volatile while _Bool _Complex _Alignas _Alignof _Atomic _Generic _Noreturn
    _Static_assert _Thread_local bool true false NULL""".split())


def _in_source(symtab):
    return symtab is not None and os.path.basename(symtab.filename) == _SOURCE


def _is_char(t):
    return t.code in (gdb.TYPE_CODE_INT, gdb.TYPE_CODE_CHAR) and t.sizeof == 1 and "char" in str(t)


def _c_string(address, limit):
    inferior = gdb.selected_inferior()
    data = b""
    while len(data) < limit:
        byte = bytes(inferior.read_memory(address + len(data), 1))
        if byte == b"\0":
            return data, True
        data += byte
    return data, False


def _describe(value, depth):
    try:
        t = value.type.strip_typedefs()
        code = t.code
        if code == gdb.TYPE_CODE_PTR:
            address = int(value)
            if address == 0:
                return {"kind": "null"}
            found = {"kind": "pointer", "address": hex(address)}
            try:
                if _is_char(t.target().strip_typedefs()):
                    data, complete = _c_string(address, _MAX_STRING)
                    found["string"] = data.hex()
                    found["complete"] = complete
                else:
                    gdb.selected_inferior().read_memory(address, 1)
            except gdb.MemoryError:
                found = {"kind": "pointer", "address": hex(address), "unreadable": True}
            return found
        if code == gdb.TYPE_CODE_ARRAY:
            dims = []
            inner = t
            while inner.code == gdb.TYPE_CODE_ARRAY:
                low, high = inner.range()
                dims.append(max(high - low + 1, 0))
                inner = inner.target().strip_typedefs()
            base = t
            for _ in dims:
                base = base.target()
            low = t.range()[0]
            length = dims[0]
            found = {"kind": "array", "dims": dims, "base": str(base)}
            if len(dims) == 1 and _is_char(inner):
                raw = bytes(gdb.selected_inferior().read_memory(value.address, min(length, 4096)))
                end = raw.find(b"\0")
                found["string"] = (raw if end < 0 else raw[:end])[:_MAX_STRING].hex()
                found["complete"] = 0 <= end <= _MAX_STRING
            elif depth >= _MAX_DEPTH:
                found["items"] = []
                found["more"] = length
            else:
                shown = min(length, _MAX_ITEMS)
                found["items"] = [_describe(value[low + i], depth + 1) for i in range(shown)]
                found["more"] = length - shown
            return found
        if code in (gdb.TYPE_CODE_STRUCT, gdb.TYPE_CODE_UNION):
            fields = [f for f in t.fields() if f.name and not f.artificial]
            shown = fields[:_MAX_FIELDS] if depth < _MAX_DEPTH else []
            return {"kind": "struct",
                    "fields": [{"name": f.name, "value": _describe(value[f], depth + 1)} for f in shown],
                    "more": len(fields) - len(shown)}
        if _is_char(t):
            return {"kind": "char", "code": int(value)}
        if code in (gdb.TYPE_CODE_INT, gdb.TYPE_CODE_CHAR, gdb.TYPE_CODE_BOOL):
            return {"kind": "number", "text": str(int(value))}
        if code == gdb.TYPE_CODE_FLT:
            return {"kind": "number", "text": repr(float(value))}
        if code == gdb.TYPE_CODE_ENUM:
            return {"kind": "number", "text": value.format_string()}
        return {"kind": "other"}
    except (gdb.MemoryError, gdb.error):
        return {"kind": "unreadable"}


def _identifiers(text):
    text = re.sub(r'"(\\.|[^"\\])*"|\'(\\.|[^\'\\])*\'|//.*$|/\*.*?(\*/|$)', " ", text)
    names = []
    for m in re.finditer(r"(?<![\w.])[A-Za-z_]\w*", text):
        before = text[:m.start()].rstrip()
        name = m.group(0)
        if before.endswith("->") or name in _KEYWORDS or name in names:
            continue
        names.append(name)
    return names


def _function_block(frame):
    block = frame.block()
    while block is not None and block.function is None:
        block = block.superblock
    return block


def _word(data, at, size):
    return int.from_bytes(data[at:at + size], sys.byteorder)


# The address checker moves the variables whose address is taken into a frame of its
# own, found through a register that the compiled code may reuse for something else
# on the very line that fails, so that the debugging information no longer finds them
# there. The frame starts with a magic number, a description of its variables (names,
# lines of declaration, offsets) and the function's address: the variables are found
# through it instead.
_ASAN_FRAME_MAGIC = 0x41B58AB3


def _asan_slots(frame):
    block = _function_block(frame)
    if block is None:
        return {}
    try:
        # The frame's start is just above what the function keeps below it (its other
        # variables, the compiler's temporaries): near the stack pointer.
        low = int(frame.read_register("sp"))
        high = int(frame.read_register("fp"))
        size = gdb.lookup_type("void").pointer().sizeof
        if high <= low:
            return {}
        data = bytes(gdb.selected_inferior().read_memory(low, min(high - low, 64 << 10)))
        for at in range(0, len(data) - 3 * size + 1, size):
            if _word(data, at, size) != _ASAN_FRAME_MAGIC or _word(data, at + 2 * size, size) != block.start:
                continue
            text, _ = _c_string(_word(data, at + size, size), 4096)
            words = text.decode("ascii", "replace").split()
            slots = {}
            for k in range(int(words[0])):
                offset, name = int(words[1 + 4 * k]), words[4 + 4 * k]
                name, _, declared = name.partition(":")
                slots[(name, int(declared) if declared.isdigit() else None)] = low + at + offset
            return slots
    except (gdb.error, gdb.MemoryError, ValueError, IndexError):
        pass
    return {}


def _value_of(symbol, frame, slots):
    address = slots.get((symbol.name, symbol.line), slots.get((symbol.name, None)))
    if address is None:
        return symbol.value(frame)
    return gdb.Value(address).cast(symbol.type.pointer()).dereference()


def _values(frame, line):
    sal = frame.find_sal()
    try:
        with open(sal.symtab.fullname(), encoding="utf-8", errors="replace") as f:
            text = f.read().split("\n")[line - 1]
    except (OSError, IndexError):
        return []
    # A variable this line declares has no value yet, but a for's own counter has one.
    declares_counter = re.match(r"\s*for\b", text) is not None
    block = frame.block()
    slots = _asan_slots(frame)
    found = []
    for name in _identifiers(text):
        symbol = gdb.lookup_symbol(name, block)[0]
        if symbol is None or not (symbol.is_variable or symbol.is_argument) or not _in_source(symbol.symtab):
            continue
        if not symbol.is_argument and symbol.line == line and not declares_counter:
            continue
        found.append({"name": name, "value": _describe(_value_of(symbol, frame, slots), 0)})
    return found


def _findings():
    stop = practica_run()
    # A signal the program handles itself (an alarm, a user's signal) is passed on to it.
    turns = 0
    while "signal" in stop and stop["signal"] not in practica_settings["signals"] and turns < 100:
        stop = practica_resume("continue")
        turns += 1
    findings = {"stop": stop, "frames": [], "values": [], "cut": False}
    if "signal" not in stop:
        return findings
    frame = gdb.newest_frame()
    innermost = None
    walked = 0
    while frame is not None and walked < _MAX_FRAMES:
        sal = frame.find_sal()
        if _in_source(sal.symtab):
            findings["frames"].append({"function": frame.name() or "?", "line": sal.line})
            if innermost is None:
                innermost = frame
        frame = frame.older()
        walked += 1
    findings["cut"] = frame is not None and walked >= _MAX_FRAMES
    if innermost is not None:
        try:
            findings["values"] = _values(innermost, findings["frames"][0]["line"])
        except (RuntimeError, gdb.error):
            pass
    return findings


practica_write(_findings())
gdb.execute("kill")
)PY";

// Declared ahead because array_text and struct_text call it and it calls them. The recursion ends
// because the script describes no elements or fields from depth 2 on.
std::string text_of(const Json& v);

// A character the way C writes it, with its code: 'a' (97), '\n' (10); a code that is
// no character alone.
std::string char_text(long code) {
  const std::string number = std::to_string(code);
  switch (code) {
    // The quote and the backslash need cases of their own: both are printable and would otherwise
    // come out unescaped from the range test below.
    case 0:
      return "'\\0' (0)";
    case '\n':
      return "'\\n' (10)";
    case '\t':
      return "'\\t' (9)";
    case '\r':
      return "'\\r' (13)";
    case '\'':
      return "'\\'' (39)";
    case '\\':
      return "'\\\\' (92)";
    default:
      break;
  }
  // Outside 32 to 126 the number stands alone. One byte of an accented UTF-8 letter, read as a
  // signed char, can be -61; printed as a character it would be a broken sequence.
  if (code >= 32 && code < 127) return "'" + std::string(1, static_cast<char>(code)) + "' (" + number + ")";
  return number;
}

// Undoes the hexadecimal the script makes with Python's hex(), two digits a byte: "486f" gives
// "Ho". A last digit without its pair is dropped.
std::string from_hex(const std::string& hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return bytes;
}

std::string string_text(const Json& v) {
  // Appended piece by piece: g++ 12 at -O3 warns falsely (restrict) on a chain of +.
  std::string text = "\"";
  // The ellipsis goes outside the closing quote, so it cannot be taken for part of the string. A
  // pointer's string is cut this way when its first 64 bytes hold no zero byte. A missing
  // "complete" counts as cut.
  text.append(from_hex(v.value("string", ""))).append(v.value("complete", false) ? "\"" : "\"…");
  return text;
}

std::string array_text(const Json& v) {
  // Must come first: the script gives a one-dimensional character array a "string" and no "items",
  // and reading a missing key of a const Json with [] is undefined.
  if (v.contains("string")) return string_text(v);
  std::string out = "{";
  const Json& items = v["items"];
  for (std::size_t i = 0; i < items.size(); ++i) out += (i > 0 ? ", " : "") + text_of(items[i]);
  const long more = v.value("more", 0L);
  // A table of 25 int has ten items shown and ends in ", … (y 15 más)". One nested too deep
  // arrives with no items and its whole length in "more", and prints as {…}.
  if (more > 0) out += items.empty() ? "…" : ", … (y " + std::to_string(more) + " más)";
  return out + "}";
}

// Gives text such as {x = 3, y = 4}, each field's value worded by text_of, so structures and
// arrays inside it nest.
std::string struct_text(const Json& v) {
  std::string out = "{";
  const Json& fields = v["fields"];
  for (std::size_t i = 0; i < fields.size(); ++i)
    out += (i > 0 ? ", " : "") + fields[i].value("name", "?") + " = " + text_of(fields[i]["value"]);
  // After the first eight fields the rest are only hinted at, without a count. A structure nested
  // too deep has no fields and prints as {…}.
  if (v.value("more", 0L) > 0) out += fields.empty() ? "…" : ", …";
  return out + "}";
}

// The kinds are those _describe writes in the script; a new kind there needs a line here, or it
// falls to the last text.
std::string text_of(const Json& v) {
  const std::string kind = v.value("kind", "");
  if (kind == "number") return v.value("text", "?");
  if (kind == "char") return char_text(v.value("code", 0L));
  if (kind == "null") return "NULL";
  if (kind == "pointer") {
    // Tested before "string". The script marks a pointer unreadable also when its string runs into
    // unreadable memory before a zero byte, and then sends none of the bytes it had read.
    if (v.value("unreadable", false)) return v.value("address", "?") + " (una dirección no válida)";
    if (v.contains("string")) return string_text(v);
    return v.value("address", "?");
  }
  if (kind == "array") return array_text(v);
  if (kind == "struct") return struct_text(v);
  if (kind == "unreadable") return "(no se puede leer)";
  return "(no se puede mostrar)";
}

// "tabla de 3 int", "tabla de 3 tablas de 4 int".
std::string array_kind(const Json& dims, const std::string& base) {
  std::string out;
  for (std::size_t i = 0; i < dims.size(); ++i) {
    // The size of the dimension before decides between singular and plural: dims of 1 and 4 with
    // base int give "tabla de 1 tabla de 4 int".
    out += i == 0 ? "tabla de " : dims[i - 1].get<long>() == 1 ? " tabla de " : " tablas de ";
    out += std::to_string(dims[i].get<long>());
  }
  return out + " " + base;
}

std::string named_value(const Json& entry) {
  const std::string name = entry.value("name", "?");
  const Json& v = entry["value"];
  // Only a variable that is itself an array is introduced with its dimensions, as in: notas (tabla
  // de 3 int) = {5, 7, 9}. Arrays inside a structure or another array show just their elements.
  if (v.value("kind", "") == "array") return name + " (" + array_kind(v["dims"], v.value("base", "?")) + ") = " + text_of(v);
  return name + " = " + text_of(v);
}

// Lines count from 1, as in gdb. A file that cannot be opened, or one with fewer lines, gives an
// empty text, and the report then shows the line number with nothing after it.
std::string line_of_file(const std::string& path, int line) {
  std::ifstream in(path, std::ios::binary);
  std::string text;
  for (int n = 1; std::getline(in, text); ++n)
    if (n == line) {
      // getline leaves the carriage return of a CRLF file at the end; printed, it would send the
      // cursor back to the start of the line.
      if (!text.empty() && text.back() == '\r') text.pop_back();
      return text;
    }
  return {};
}

// For the outcomes without values: the other fields keep their defaults. crash_values_report does
// not print the detail, so it is not worded for the learner.
CrashValues with_state(CrashValuesState state, std::string detail = {}) {
  CrashValues v;
  v.state = state;
  v.detail = std::move(detail);
  return v;
}

}  // namespace

// Finds the first place where the name is followed by a colon and a line number: "in main
// /tmp/x/suma.c:12:5" gives 12, as the digits end at the second colon.
int first_line_named(const std::vector<std::string>& report_lines, const std::string& source_name) {
  for (const std::string& l : report_lines) {
    for (std::size_t at = l.find(source_name + ":"); at != std::string::npos; at = l.find(source_name + ":", at + 1)) {
      // What comes before the name must be the line's start, a blank, a slash or an opening
      // parenthesis, so that a.c is not found inside data.c:12. The search then goes on within the
      // same line.
      if (at > 0 && l[at - 1] != ' ' && l[at - 1] != '/' && l[at - 1] != '(') continue;
      int n = 0;
      for (std::size_t i = at + source_name.size() + 1; i < l.size() && l[i] >= '0' && l[i] <= '9'; ++i)
        n = n * 10 + (l[i] - '0');
      // A name with no digits after its colon leaves n at 0, and the next occurrence is tried. As
      // source lines start at 1, the 0 returned at the end can only mean that none was found.
      if (n > 0) return n;
    }
  }
  return 0;
}

// The findings come from a second run, so they count only if it stopped as the first one did. The
// signal is checked first, then that the learner's file has a frame, then the line; nothing is
// shown unless all three pass.
CrashValues read_crash_findings(const std::string& findings_json, const std::string& source_path, const CrashSeen& seen) {
  try {
    const Json f = Json::parse(findings_json);
    const Json& stop = f.at("stop");
    if (!stop.contains("signal")) return with_state(CrashValuesState::kNotRepeated, "it did not stop by a signal");
    // A seen.signal of 0 means there is no signal to compare with, and then whichever one the
    // script stopped at is accepted.
    if (seen.signal != 0) {
      // sigabbrev_np gives the name without its prefix, "SEGV" for SIGSEGV, while gdb reports it
      // whole. For a number it does not know it returns null, which must be tested before the
      // string is built.
      const char* abbreviation = sigabbrev_np(seen.signal);
      if (abbreviation == nullptr || stop["signal"].get<std::string>() != std::string("SIG") + abbreviation)
        return with_state(CrashValuesState::kNotRepeated, "another signal: " + stop["signal"].get<std::string>());
    }
    const Json& frames = f.at("frames");
    // Happens when the script met no frame of the learner's file among the 64 it walks at most, as
    // when the stop lies deep inside a library.
    if (frames.empty()) return with_state(CrashValuesState::kUnavailable, "no frame in the learner's file");
    CrashValues v;
    // The script walks from the newest frame outwards, so the first entry is the innermost call in
    // the learner's file, the one whose variables were read.
    v.line = frames[0].at("line").get<int>();
    // A seen.line of 0 means the line is not known and is not compared.
    if (seen.line != 0 && v.line != seen.line)
      return with_state(CrashValuesState::kNotRepeated, "stopped at line " + std::to_string(v.line));
    v.state = CrashValuesState::kShown;
    v.source_line = line_of_file(source_path, v.line);
    // A variable gdb cannot read where it stopped (a function's parameters on the line
    // that opens it, in a stack overflow) says nothing to the learner: it is left out.
    for (const Json& entry : f.at("values"))
      if (entry.value("value", Json::object()).value("kind", "") != "unreadable") v.values.push_back(named_value(entry));
    // Reversed, so that the calls run from the outermost to the one that stopped, the order in
    // which the report joins them with arrows.
    for (auto it = frames.rbegin(); it != frames.rend(); ++it)
      v.calls.push_back({it->value("function", "?"), it->value("line", 0)});
    // Set when the walk ended at its limit of 64 frames with older ones still to visit, as in a
    // runaway recursion.
    v.older_calls_left_out = f.value("cut", false);
    return v;
  } catch (const Json::exception& e) {
    // Text that is not JSON, a key that at() misses and a value of another type all throw a
    // Json::exception, so badly formed findings end here and the report merely goes without
    // values.
    return with_state(CrashValuesState::kUnavailable, std::string("findings not understood: ") + e.what());
  }
}

// Runs the learner's program again, this time under gdb, with the arguments, input, environment
// and limits of the first run, so that it can stop in the same way.
CrashValues find_crash_values(const RunRequest& run, const std::string& source_path, const std::string& source_name,
                              const CrashSeen& seen, const std::string& temp_dir) {
  GdbRequest g;
  g.script = std::string(kCrashScript);
  // The signals it may stop by: the one that ended the first run, or those a sanitizer's
  // abort or a fault it did not catch itself give.
  Json signals = Json::array();
  // The script resumes the program at a signal outside this list, up to 100 times, so the list
  // decides where the values are taken. A number without an abbreviation is left out of it.
  for (const int sig : seen.signal != 0 ? std::vector<int>{seen.signal}
                                        : std::vector<int>{SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL})
    if (const char* abbreviation = sigabbrev_np(sig)) signals.push_back(std::string("SIG") + abbreviation);
  // The script reads these two keys from practica_settings, so they must change together. It
  // compares "source" with the base name of each file, hence source_name must carry no folder.
  g.settings_json = Json{{"source", source_name}, {"signals", signals}}.dump();
  g.program = run.program;
  g.arguments = run.arguments;
  g.work_dir = run.work_dir;
  g.input_path = run.input_path;
  g.environment = run.environment;
  g.temp_dir = temp_dir;
  g.time_limit_ms = run.time_limit_ms;
  g.process_limit = run.process_limit;
  g.file_size_limit_bytes = run.file_size_limit_bytes;
  const GdbResult result = run_under_gdb(g);
  // Each way the gdb run can end becomes a state of the report. Those that return kUnavailable
  // differ only in the detail; a failure leaves the switch and takes the detail gdb's run gave.
  switch (result.end) {
    case GdbEnd::kFindings:
      return read_crash_findings(result.findings, source_path, seen);
    case GdbEnd::kNoDebugger:
      return with_state(CrashValuesState::kNoDebugger);
    case GdbEnd::kTraceRefused:
      return with_state(CrashValuesState::kTraceRefused);
    case GdbEnd::kTimedOut:
      return with_state(CrashValuesState::kUnavailable, "gdb took too long");
    case GdbEnd::kStopped:
      return with_state(CrashValuesState::kUnavailable, "stopped");
    case GdbEnd::kFailed:
      break;
  }
  return with_state(CrashValuesState::kUnavailable, result.detail);
}

// Returns whole lines ready to print, or an empty text. Whatever comes from the learner's program
// or file (names, values, source line) passes through shown_line first.
std::string crash_values_report(const CrashValues& v, const std::string& source_name) {
  // Each a sentence in parentheses, cut by hand to fit 80 columns.
  constexpr std::string_view kNoValues = "  (No se pueden mostrar los valores de las variables: ";
  std::ostringstream out;
  switch (v.state) {
    case CrashValuesState::kNoDebugger:
      out << kNoValues << "falta gdb; instálelo con\n   «sudo apt-get install gdb».)\n";
      return out.str();
    case CrashValuesState::kTraceRefused:
      out << kNoValues << "el sistema no permite\n   que gdb siga a su programa, como pasa bajo un depurador o en contenedores.)\n";
      return out.str();
    case CrashValuesState::kNotRepeated:
      out << "  (Bajo gdb su programa no se detuvo igual, así que no se muestran los valores\n   de sus variables.)\n";
      return out.str();
    // With an empty text the report gains nothing here, not even a note; the reason remains in
    // v.detail.
    case CrashValuesState::kUnavailable:
      return {};
    case CrashValuesState::kShown:
      break;
  }
  out << "  Se detuvo en la línea " << v.line << " de " << shown_line(source_name) << ":\n";
  std::string number = std::to_string(v.line);
  // Pads the number to five places: 12 gets three blanks before it. The size is tested first
  // because the subtraction is unsigned and would wrap round for a number of six digits.
  number.insert(0, number.size() < 5 ? 5 - number.size() : 0, ' ');
  out << "  " << number << " | " << shown_line(v.source_line) << '\n';
  if (!v.values.empty()) {
    constexpr std::string_view kWith = "  Con estos valores:";
    std::string joined;
    for (const std::string& value : v.values) joined += (joined.empty() ? "" : ", ") + shown_line(value);
    // The heading takes 20 bytes and the blank one more, so up to 57 bytes of values fit on its
    // line; longer ones go one to a line. Sizes are in bytes: an accented letter counts as two and
    // the ellipsis as three, so such values move to the list sooner.
    if (kWith.size() + 1 + joined.size() <= 78)
      out << kWith << ' ' << joined << '\n';
    else {
      out << kWith << '\n';
      for (const std::string& value : v.values) out << "      " << shown_line(value) << '\n';
    }
  }
  // A single call would only repeat the line already given, so the chain needs two, or older calls
  // that were not walked.
  if (v.calls.size() >= 2 || v.older_calls_left_out) {
    // The same call repeated, as a recursion makes, is said once with its count; a long
    // chain keeps its two ends.
    std::vector<std::string> steps;
    for (std::size_t i = 0; i < v.calls.size();) {
      // Starts at 1, so i moves forward on each turn. Only neighbours with the same function and
      // line are joined: main at 12 and then f three times at 5 give "main (línea 12) → f (línea
      // 5, 3 veces)".
      std::size_t same = 1;
      while (i + same < v.calls.size() && v.calls[i + same].function == v.calls[i].function &&
             v.calls[i + same].line == v.calls[i].line)
        ++same;
      steps.push_back(shown_line(v.calls[i].function) + " (línea " + std::to_string(v.calls[i].line) +
                      (same > 1 ? ", " + std::to_string(same) + " veces)" : ")"));
      i += same;
    }
    constexpr std::size_t kFirst = 2, kLast = 3;
    // The one more allowed here keeps the marker from replacing a single step, which would shorten
    // nothing. Six steps stay whole; seven become the first two, "… (2 llamadas más)" and the last
    // three.
    if (steps.size() > kFirst + kLast + 1) {
      // Worked out before the erase, which changes the size. It counts joined steps, so a
      // recursion folded into one step adds 1 to it.
      const std::size_t left_out = steps.size() - kFirst - kLast;
      steps.erase(steps.begin() + kFirst, steps.end() - kLast);
      steps.insert(steps.begin() + kFirst, "… (" + std::to_string(left_out) + " llamadas más)");
    }
    // Added after the shortening so that it is not counted as a step. It goes first because the
    // calls left out are the outermost ones.
    if (v.older_calls_left_out) steps.insert(steps.begin(), "…");
    std::string chain;
    for (const std::string& step : steps) chain += (chain.empty() ? "" : " → ") + step;
    out << "  Llamadas: " << chain << '\n';
  }
  return out.str();
}

}  // namespace practica
