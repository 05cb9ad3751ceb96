// The recorder of `practica paso`: compiling for debugging, the recording script that runs inside gdb, and its JSON read back.
#include "practica/step_recorder.hpp"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "platform/system/environment.hpp"
#include "platform/system/process.hpp"
#include "practica/course.hpp"
#include "practica/gdb_runner.hpp"
#include "practica/runner.hpp"

namespace fs = std::filesystem;
using nlohmann::json;

namespace practica {

namespace {

// Beyond the recording's own time: for gdb to write what it recorded.
constexpr int kWritingMarginMs = 3000;
// A backstop for output written inside one step; the recording stops at its own limit.
// gdb's findings are bound by it too.
constexpr long kRecordedFileLimitBytes = 256L * 1024 * 1024;

// Runs inside gdb after gdb_runner's prelude. It steps line by line through the
// learner's file only (library calls are stepped over, or finished when stepped into),
// and at each line reads the learner's frames, their variables, the globals and the
// heap blocks that malloc, calloc and realloc made (breakpoints at their entries, the
// returned address after `finish`). Each step costs a few calls of gdb's Python API
// per variable; it writes everything in the end.
constexpr std::string_view kRecordingScript = R"PY(
import os as _os
import signal as _signal
import threading as _threading
import time as _time

_S = practica_settings
_SRC = _S["source"]
_MAX_STEPS = _S["max_steps"]
_MAX_SECONDS = _S["max_seconds"]
_MAX_OUTPUT = _S["max_output_bytes"]
_OUT = _S["output"]
_HEAP_FUNCTIONS = ("malloc", "calloc", "realloc", "free")
_PATTERN = 0xFE
_MAX_ITEMS = 200
_MAX_FRAMES = 24

_last_event = [None]


def _quiet_resume(command):
    # practica_resume's, with gdb's messages kept from its output, which would grow by a line a step
    global _practica_stop
    _practica_stop = {}
    gdb.execute(command, to_string=True)
    return _practica_stop


def _on_stop(event):
    _last_event[0] = event


gdb.events.stop.connect(_on_stop)


def _is_learners(frame):
    try:
        sal = frame.find_sal()
    except gdb.error:
        return False
    return sal.symtab is not None and _os.path.basename(sal.symtab.filename) == _SRC and sal.line > 0


class _HeapBreak(gdb.Breakpoint):
    def __init__(self, kind):
        try:
            where = "*" + hex(int(gdb.parse_and_eval("__libc_" + kind).address))
        except gdb.error:
            where = kind
        super().__init__(where, internal=True)
        self.kind = kind

    def stop(self):
        older = gdb.newest_frame().older()
        return older is not None and _is_learners(older)


_blocks = []  # {"id", "a", "s", "l", "fn", "fr", "t"}


def _block_at(addr, freed):
    for b in reversed(_blocks):
        if b["fr"] == freed and b["a"] <= addr < b["a"] + max(b["s"], 1):
            return b
    return None


def _reg(name):
    return int(gdb.parse_and_eval("$" + name)) & 0xFFFFFFFFFFFFFFFF


def _heap_call(name):
    caller = gdb.newest_frame().older()
    if caller is None:
        return
    line = caller.find_sal().line
    fn = caller.name() or "?"
    a, b = _reg("rdi"), _reg("rsi")
    if name == "free":
        blk = _block_at(a, 0)
        if blk is not None:
            blk["fr"] = 1
        return
    gdb.execute("finish", to_string=True)
    got = _reg("rax")
    if got == 0:
        return
    if name == "malloc":
        size = a
    elif name == "calloc":
        size = a * b
    else:
        size = b
        old = _block_at(a, 0) if a else None
        if old is not None:
            old["fr"] = 1
    _blocks.append({"id": len(_blocks) + 1, "a": got, "s": size, "l": line, "fn": fn, "fr": 0, "t": None})


def _is_pattern(value, size):
    try:
        if value.address is not None:
            data = bytes(gdb.selected_inferior().read_memory(value.address, size))
            return size > 0 and data == bytes([_PATTERN]) * size
    except gdb.error:
        return False
    return False


_places = []  # (addr, size, name, type, owner): owner the function, "global" for the file's own


def _qualified(name, owner):
    # A name that two calls or a call and the file both hold says whose it is: "lista (main)".
    if sum(1 for p in _places if p[2] == name) > 1:
        return name + " (" + owner + ")"
    return name


def _place_name(addr, target):
    try:
        tsize = target.sizeof if target is not None else 1
    except gdb.error:
        tsize = 1
    if tsize <= 0:
        tsize = 1
    for (start, size, name, t, owner) in _places:
        if start <= addr < start + size:
            off = addr - start
            st = t.strip_typedefs()
            q = _qualified(name, owner)
            whose = q[len(name):]
            if st.code == gdb.TYPE_CODE_ARRAY:
                es = st.target().sizeof or 1
                if off % es == 0:
                    return {"t": name + "[" + str(off // es) + "]" + whose}
            if off == 0:
                return {"t": q}
            if st.code == gdb.TYPE_CODE_STRUCT:
                for f in st.fields():
                    if hasattr(f, "bitpos") and f.bitpos // 8 == off:
                        return {"t": name + "." + f.name + whose}
            return {"t": name + " + " + str(off) + whose}
    blk = _block_at(addr, 0)
    if blk is not None:
        if addr == blk["a"] and target is not None and target.strip_typedefs().code != gdb.TYPE_CODE_VOID \
                and blk["t"] is None:
            blk["t"] = target
        off = addr - blk["a"]
        name = "bloque " + str(blk["id"])
        if blk["s"] <= tsize and off == 0:
            return {"t": name}
        if off % tsize == 0:
            return {"t": name + " [" + str(off // tsize) + "]"}
        return {"t": name + " + " + str(off)}
    if _block_at(addr, 1) is not None:
        return {"t": "(liberado)", "x": 1}
    return None


def _value(v, depth=0):
    t = v.type.strip_typedefs()
    code = t.code
    if code == gdb.TYPE_CODE_ARRAY:
        lo, hi = t.range()
        n = hi - lo + 1
        return {"k": "a", "n": n, "i": [_value(v[lo + i], depth + 1) for i in range(min(n, _MAX_ITEMS))]}
    if code == gdb.TYPE_CODE_STRUCT or code == gdb.TYPE_CODE_UNION:
        if depth > 4:
            return {"k": "n", "v": "{…}"}
        return {"k": "s", "f": [[f.name or "", _value(v[f], depth + 1)] for f in t.fields()]}
    size = t.sizeof
    if _is_pattern(v, size):
        return {"k": "u"}
    if code == gdb.TYPE_CODE_PTR:
        addr = int(v) & 0xFFFFFFFFFFFFFFFF
        if addr == 0:
            return {"k": "p", "t": "NULL", "x": 2}
        target = t.target()
        if target.strip_typedefs().code == gdb.TYPE_CODE_FUNC:
            return {"k": "n", "v": str(v)}
        got = _place_name(addr, target)
        if got is not None:
            got["k"] = "p"
            return got
        if target.strip_typedefs().code in (gdb.TYPE_CODE_INT, gdb.TYPE_CODE_CHAR) and target.sizeof == 1:
            # A string that is no variable's, such as a literal: its text, up to its end.
            try:
                data = bytes(gdb.selected_inferior().read_memory(addr, 64))
                if b"\0" in data:
                    text = data[:data.index(b"\0")].decode("utf-8", "replace")
                    return {"k": "p", "t": '"' + text + '"', "x": 3}
            except gdb.MemoryError:
                pass
        return {"k": "p", "t": hex(addr), "x": 3}
    try:
        if code in (gdb.TYPE_CODE_INT, gdb.TYPE_CODE_CHAR) and size == 1:
            n = int(v)
            if 32 <= (n & 0xFF) < 127:
                return {"k": "n", "v": str(n) + " '" + chr(n & 0xFF) + "'"}
            return {"k": "n", "v": str(n)}
        return {"k": "n", "v": str(v)}
    except gdb.error:
        return {"k": "n", "v": "?"}


def _shown(v):
    # A value gdb cannot read (an odd type, memory gone) is shown as unknown, never ends the recording.
    try:
        return _value(v)
    except (gdb.error, ValueError, TypeError, OverflowError):
        return {"k": "n", "v": "?"}


def _symbols(frame, line):
    found = []
    try:
        block = frame.block()
    except RuntimeError:
        return found
    seen = set()
    while block is not None and not block.is_global and not block.is_static:
        for sym in block:
            if not (sym.is_variable or sym.is_argument) or sym.name in seen:
                continue
            if not sym.is_argument and sym.line >= line:
                continue
            seen.add(sym.name)
            try:
                found.append((sym.line, sym.is_argument, sym.name, sym.value(frame)))
            except gdb.error:
                pass
        if block.function is not None:
            break
        block = block.superblock
    found.sort(key=lambda s: (not s[1], s[0]))
    return found


def _globals(frame):
    found = []
    try:
        block = frame.block().static_block
    except RuntimeError:
        return found
    for b in (block, block.global_block if block is not None else None):
        if b is None:
            continue
        for sym in b:
            if sym.is_variable and sym.symtab is not None and _os.path.basename(sym.symtab.filename) == _SRC:
                try:
                    found.append((sym.line, False, sym.name, sym.value(frame)))
                except gdb.error:
                    pass
    return found


def _input_read(pid):
    try:
        with open("/proc/" + str(pid) + "/fdinfo/0") as f:
            for row in f:
                if row.startswith("pos:"):
                    return int(row.split()[1])
    except OSError:
        pass
    return 0


def _eof_seen():
    try:
        return (int(gdb.parse_and_eval("*(int*)*(void**)&stdin")) & 0x10) != 0
    except gdb.error:
        return False


def _snapshot(executed):
    global _places
    frames = []
    f = gdb.newest_frame()
    while f is not None:
        if _is_learners(f):
            frames.append((f, f.find_sal().line, f.name() or "?"))
        f = f.older()
    # Deep recursion: the innermost calls only, each with its depth.
    total = len(frames)
    frames = frames[:_MAX_FRAMES]
    _places = []
    per_frame = []
    for (f, line, name) in frames:
        syms = _symbols(f, line)
        per_frame.append(syms)
        for (_, _, n, v) in syms:
            try:
                if v.address is not None:
                    _places.append((int(v.address), v.type.sizeof, n, v.type, name))
            except gdb.error:
                pass
    globs = _globals(frames[0][0]) if frames else []
    for (_, _, n, v) in globs:
        try:
            if v.address is not None:
                _places.append((int(v.address), v.type.sizeof, n, v.type, "global"))
        except gdb.error:
            pass
    out_frames = []
    for (i, (f, line, name)) in enumerate(frames):
        out_frames.append({"n": name, "l": line, "d": total - 1 - i,
                           "v": [[n, _shown(v)] for (_, _, n, v) in per_frame[i]]})
    if globs:
        out_globals = [[n, _shown(v)] for (_, _, n, v) in globs]
    else:
        out_globals = []
    heap = []
    for blk in _blocks:
        row = {"id": blk["id"], "s": blk["s"], "l": blk["l"], "fn": blk["fn"], "fr": blk["fr"]}
        if not blk["fr"]:
            try:
                t = blk["t"]
                if t is None or t.sizeof <= 0 or blk["s"] % t.sizeof != 0:
                    t = gdb.lookup_type("unsigned char")
                count = blk["s"] // t.sizeof
                if count > 0:
                    arr = gdb.Value(blk["a"]).cast(t.array(min(count, _MAX_ITEMS) - 1).pointer()).dereference()
                    row["c"] = _shown(arr)
                    row["c"]["n"] = count
            except gdb.error:
                pass
        heap.append(row)
    pid = gdb.selected_inferior().pid
    try:
        out_bytes = _os.path.getsize(_OUT)
    except OSError:
        out_bytes = 0
    return {"l": frames[0][1] if frames else 0, "x": executed, "f": out_frames, "g": out_globals, "h": heap,
            "o": out_bytes, "i": _input_read(pid)}


def _record():
    steps = []
    found = {"steps": steps}
    stop = practica_run("start")
    if "exited" in stop:
        found["end"] = {"how": "exited", "status": stop["exited"] or 0}
        return found
    try:
        gdb.execute("call (int)setvbuf(*(void**)&stdout, (char*)0, 2, 0)", to_string=True)
    except gdb.error:
        pass
    # From here on gdb's messages at each stop would only fill its output: they go nowhere.
    for setting in ("print finish off", "logging file /dev/null", "logging redirect on", "logging enabled on"):
        try:
            gdb.execute("set " + setting, to_string=True)
        except gdb.error:
            pass
    # A line that loops on itself never ends a `step`: at the time limit the program is
    # interrupted, which ends it.
    pid = gdb.selected_inferior().pid
    budget = (pid, _used_seconds(pid), _time.monotonic())
    done = _threading.Event()
    watchdog = _threading.Thread(target=_watch, args=(budget, done), daemon=True)
    watchdog.start()
    try:
        return _record_steps(found, steps, budget)
    finally:
        done.set()


# The time limit counts the processor time of gdb and of the program, not the clock's, so
# that a machine busy with other work slows a recording down without cutting it short;
# the clock only stops one that waits without working (a sleep) far beyond it.
_WAITING_TIMES = 6


def _used_seconds(pid):
    used = _time.process_time()
    try:
        with open("/proc/%d/stat" % pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        used += (int(fields[11]) + int(fields[12])) / _os.sysconf("SC_CLK_TCK")
    except (OSError, ValueError, IndexError):
        pass  # it has ended
    return used


def _out_of_time(budget):
    pid, used_at_start, clock_at_start = budget
    return (_used_seconds(pid) - used_at_start > _MAX_SECONDS or
            _time.monotonic() - clock_at_start > _WAITING_TIMES * _MAX_SECONDS)


def _watch(budget, done):
    while not done.wait(0.25):
        if _out_of_time(budget):
            _interrupt(budget[0])
            return


def _interrupt(pid):
    try:
        _os.kill(pid, _signal.SIGINT)
    except OSError:
        pass  # it has ended already


def _record_steps(found, steps, budget):
    for name in _HEAP_FUNCTIONS:
        _HeapBreak(name)
    fork_catch = []
    for what in ("fork", "vfork", "exec"):
        gdb.execute("catch " + what, to_string=True)
        fork_catch.append((gdb.breakpoints()[-1].number, what))
    executed = 0
    eof_seen = False
    while True:
        frame = gdb.newest_frame()
        snap = _snapshot(executed)
        executed = snap["l"]
        steps.append(snap)
        if not eof_seen and _eof_seen():
            eof_seen = True
            found["input_ended"] = {"step": len(steps) - 1, "line": snap["x"] or snap["l"]}
        if snap["o"] > _MAX_OUTPUT:
            found["end"] = {"how": "output"}
            return found
        if len(steps) >= _MAX_STEPS:
            found["end"] = {"how": "steps"}
            return found
        command = "step"
        while True:
            if _out_of_time(budget):
                found["end"] = {"how": "time"}
                return found
            if not eof_seen and _eof_seen():
                eof_seen = True
                found["input_ended"] = {"step": len(steps), "line": steps[-1]["l"]}
            _last_event[0] = None
            stop = _quiet_resume(command)
            if "exited" in stop:
                found["end"] = {"how": "exited", "status": stop["exited"] or 0}
                return found
            if "signal" in stop and stop["signal"] == "SIGINT" and _out_of_time(budget):
                found["end"] = {"how": "time"}
                return found
            if "signal" in stop:
                f = gdb.newest_frame()
                while f is not None and not _is_learners(f):
                    f = f.older()
                found["end"] = {"how": "signal", "signal": stop["signal"],
                                "line": f.find_sal().line if f is not None else 0}
                if f is not None:
                    f.select()
                steps.append(_snapshot(executed))
                steps[-1]["l"] = found["end"]["line"]
                return found
            event = _last_event[0]
            if isinstance(event, gdb.BreakpointEvent):
                numbers = [b.number for b in event.breakpoints]
                for (n, what) in fork_catch:
                    if n in numbers:
                        found["end"] = {"how": "fork" if what != "exec" else "exec", "line": executed}
                        return found
                heap = [b for b in event.breakpoints if isinstance(b, _HeapBreak)]
                if heap:
                    _heap_call(heap[0].kind)
                    command = "step"
                    continue
            top = gdb.newest_frame()
            # Back from a call by `finish`, the line may go on: a second entry of the
            # same line can start at the return address, which is no new step.
            if _is_learners(top):
                sal = top.find_sal()
                if sal.pc == top.pc() and (command == "step" or sal.line != steps[-1]["l"]):
                    break
                command = "step"
                continue
            command = "finish"


try:
    _findings = _record()
except gdb.error as e:
    _findings = {"error": str(e)}
practica_write(_findings)
)PY";

// Cuts at each newline. A newline at the very end adds no empty line, while blank lines inside are
// kept: "a\n\nb\n" gives "a", "" and "b", so source line n stands at index n - 1. Empty text gives
// no lines at all. Both the learner's source and the compiler's plain text go through here.
std::vector<std::string> step_source_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Declared ahead because the two readers call each other: a struct's fields are named values, and
// each of those may again be a struct or an array.
Value value_from(const json& j);

// Reads the [name, value] pairs that the script writes for a frame's variables, for the globals
// and for a struct's fields, and keeps their order. For example [["n", {"k": "n", "v": "3"}]]
// becomes one entry named n whose value is a number with the text 3. A pair that is too short
// makes at() throw, which read_recording turns into its own error.
std::vector<NamedValue> named_from(const json& pairs) {
  std::vector<NamedValue> out;
  for (const json& pair : pairs) out.push_back(NamedValue{pair.at(0).get<std::string>(), value_from(pair.at(1))});
  return out;
}

// Turns one object made by the script's _value into a Value, calling itself for array items and
// struct fields. The script bounds the depth of nested structs, so the recursion stays shallow.
// Every key a kind needs is read with at(), so a missing one throws instead of leaving a
// half-filled value.
Value value_from(const json& j) {
  Value v;
  // The letter in "k" decides which other keys exist; the letters here and those in _value must
  // change together.
  const std::string kind = j.at("k").get<std::string>();
  if (kind == "n") {
    v.kind = Value::Kind::kNumber;
    // The text comes ready from gdb and is never parsed back: a char holding 65 arrives as "65 '"
    // followed by the character A and a closing quote. "?" for a value gdb could not read, and
    // "{…}" for a struct nested too deep, come this way too.
    v.text = j.at("v").get<std::string>();
  } else if (kind == "u") {
    v.kind = Value::Kind::kUninitialised;
  } else if (kind == "p") {
    v.kind = Value::Kind::kPointer;
    v.text = j.at("t").get<std::string>();
    // The script leaves "x" out when the pointer leads to a variable or a live heap block, so a
    // missing key reads as 0 and falls to kNamed. It writes 1 for a freed block, 2 for NULL, and 3
    // for a bare address or for a string that belongs to no variable.
    switch (j.value("x", 0)) {
      case 1: v.target = Value::Target::kFreed; break;
      case 2: v.target = Value::Target::kNull; break;
      case 3: v.target = Value::Target::kUnknown; break;
      default: v.target = Value::Target::kNamed; break;
    }
  } else if (kind == "a") {
    v.kind = Value::Kind::kArray;
    // The array's real length, which may be more than the items that follow: the script sends at
    // most 200 of them. An int a[1000] gives a count of 1000 and 200 items, so loops over the
    // contents must go by items.size(), not by count.
    v.count = j.at("n").get<std::size_t>();
    for (const json& item : j.at("i")) v.items.push_back(value_from(item));
  } else if (kind == "s") {
    v.kind = Value::Kind::kStruct;
    // A member without a name arrives with an empty name, so names here need not be unique or
    // filled.
    v.fields = named_from(j.at("f"));
  } else {
    // This is no json::exception, so it passes through read_recording's handler with its own words
    // and reaches record_program as it is.
    throw std::runtime_error("a value of unknown kind " + kind);
  }
  return v;
}

}  // namespace

// Written out rather than defaulted: clang 14, which builds the sanitizer build, crashes
// on a defaulted comparison of a type that holds a vector of itself.
bool Value::operator==(const Value& other) const {
  // The sizes are compared before anything is indexed: the loops below use the positions of this
  // value's items and fields on the other one without checking the range again. It also settles
  // most differences before the recursion starts.
  if (kind != other.kind || target != other.target || text != other.text || count != other.count ||
      items.size() != other.items.size() || fields.size() != other.fields.size())
    return false;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (!(items[i] == other.items[i])) return false;
  // Fields are compared by position, name and value alike, so the same fields in another order
  // make two different values.
  for (std::size_t i = 0; i < fields.size(); ++i)
    if (fields[i].name != other.fields[i].name || !(fields[i].value == other.fields[i].value)) return false;
  return true;
}

// Gives pointers into the last step of `recording`, not copies: they hold only while that
// recording lives and its steps are not changed, so it must not be called on a temporary whose
// result is kept.
std::vector<const HeapBlock*> leaked_blocks(const Recording& recording) {
  std::vector<const HeapBlock*> out;
  // Only a program that ran to its exit can be said to have left blocks behind; one cut short by a
  // limit or a signal might still have freed them. The test for no steps guards back(): a program
  // that exits before its first stop is recorded as exited with an empty list.
  if (recording.end != RecordingEnd::kExited || recording.steps.empty()) return out;
  // The heap of a step lists every block made up to then, the freed ones included and marked, so
  // the last step is enough and the freed ones are passed over.
  for (const HeapBlock& b : recording.steps.back().heap)
    if (!b.freed) out.push_back(&b);
  return out;
}

// Reads the script's findings whole or not at all: whatever is missing, of the wrong type or
// unknown ends in a std::runtime_error, and no partial recording is returned. The source lines,
// the input and the output are not in the JSON; record_program adds them afterwards.
Recording read_recording(const std::string& findings_json) {
  Recording r;
  try {
    const json j = json::parse(findings_json);
    // When gdb itself fails, the script writes only {"error": ...}. This is asked before "steps"
    // is read, or the reason would be lost behind a complaint about a missing key.
    if (j.contains("error")) throw std::runtime_error("the script failed: " + j.at("error").get<std::string>());
    for (const json& s : j.at("steps")) {
      Step step;
      step.line = s.at("l").get<int>();
      step.executed_line = s.at("x").get<int>();
      const json& frames = s.at("f");
      for (const json& f : frames) {
        // The depth used when a frame carries no "d". Frames come innermost first and
        // step.frames.size() is the index of the one being read, so three frames get 2, 1 and 0;
        // it has to be worked out before the push_back. Where "d" is given it wins, because the
        // script sends only the 24 innermost calls: of 100 nested calls these have depths 99 down
        // to 76, which the list's length alone cannot tell.
        const int from_outermost = static_cast<int>(frames.size() - 1 - step.frames.size());
        step.frames.push_back(Frame{f.at("n").get<std::string>(), f.at("l").get<int>(), f.value("d", from_outermost),
                                    named_from(f.at("v"))});
      }
      if (s.contains("g")) step.globals = named_from(s.at("g"));
      for (const json& h : s.at("h")) {
        HeapBlock b;
        b.number = h.at("id").get<int>();
        b.size_bytes = h.at("s").get<std::size_t>();
        b.line = h.at("l").get<int>();
        b.function = h.at("fn").get<std::string>();
        // The script writes 0 or 1, a JSON number, which the library refuses to read as a bool;
        // hence the int and the comparison.
        b.freed = h.at("fr").get<int>() != 0;
        // Contents come only for a live block of at least one byte that gdb could read. They are
        // an array of the type of a pointer seen at the block's start, if the size is a multiple
        // of it, else of bytes: 12 bytes reached through an int* show as 3 items of 4 bytes, and
        // as 12 single bytes while no such pointer has been seen.
        if (h.contains("c")) b.contents = value_from(h.at("c"));
        step.heap.push_back(std::move(b));
      }
      // The size of the output file when the step was taken. The whole output is read from that
      // same file at the end, so its first output_bytes bytes are what the program had written by
      // this step.
      step.output_bytes = s.at("o").get<std::size_t>();
      // How far descriptor 0 has moved in the input file. Buffered reading takes input in blocks,
      // so this can be ahead of what the program has used; it is 0 when the position could not be
      // read.
      step.input_bytes = s.at("i").get<std::size_t>();
      r.steps.push_back(std::move(step));
    }
    const json& end = j.at("end");
    const std::string how = end.at("how").get<std::string>();
    // The script gives a line only for a signal, a fork or an exec. It stays 0 for the other ends,
    // and also for a signal that came with none of the learner's calls on the stack.
    r.end_line = end.value("line", 0);
    if (how == "exited") {
      r.end = RecordingEnd::kExited;
      r.exit_status = end.value("status", 0);
    } else if (how == "signal") {
      // For this end the script adds one more step, taken where the signal came, so the last step
      // shows the variables at the failure and its line is end_line.
      r.end = RecordingEnd::kSignal;
      r.signal = end.at("signal").get<std::string>();
    } else if (how == "steps") {
      r.end = RecordingEnd::kStepLimit;
    } else if (how == "time") {
      r.end = RecordingEnd::kTimeLimit;
    } else if (how == "output") {
      r.end = RecordingEnd::kOutputLimit;
    } else if (how == "fork") {
      r.end = RecordingEnd::kFork;
    } else if (how == "exec") {
      r.end = RecordingEnd::kExec;
    } else {
      throw std::runtime_error("an end of unknown kind " + how);
    }
    // Read after the end is known, because it may replace it. The script notes the first moment at
    // which standard input was found at its end, whatever happened later.
    if (j.contains("input_ended")) {
      // Counted from 0. When the end of the input is noticed inside a library call, this is the
      // index of the step still to come; if the time runs out before that step is recorded, it
      // equals steps.size(), so compare the two before indexing.
      r.input_ended_step = j.at("input_ended").at("step").get<int>();
      r.input_ended_line = j.at("input_ended").at("line").get<int>();
      // A loop that goes on reading after the input is used up runs into one of the limits, and
      // the lack of input says more than the limit does. With the input "5", a loop that reads
      // numbers until a 0 comes ends here as kInputEnded. A program that exits or gets a signal
      // after the end of its input keeps that end, and leaked_blocks relies on kExited staying.
      if (r.end == RecordingEnd::kStepLimit || r.end == RecordingEnd::kTimeLimit || r.end == RecordingEnd::kOutputLimit)
        r.end = RecordingEnd::kInputEnded;
    }
  } catch (const json::exception& e) {
    // The library's exceptions do not derive from std::runtime_error, the only type record_program
    // catches, so they are translated here.
    throw std::runtime_error(std::string("not a recording: ") + e.what());
  }
  return r;
}

// Compiles the source, lays out the case's data, runs the script under gdb and reads its findings
// back, returning at the first stage that fails with the state that names it. On success the state
// is never assigned: the one a new RecordResult starts with stands.
RecordResult record_program(const std::string& source_path, const Case& run_case,
                            const DiagnosticCatalogue* catalogue) {
  const std::string& input = run_case.input;
  RecordResult result;
  // Returns a copy of `result` as it is at the call, so anything else worth reporting, such as
  // `detail`, has to be set before calling it.
  const auto machine_problem = [&result](std::string problem) {
    result.state = RecordState::kMachineProblem;
    result.problem = std::move(problem);
    return result;
  };
  TempFolder temp;
  if (!temp.ok())
    return machine_problem(temp.problem());
  const auto compiler = find_compiler();
  if (!compiler) {
    result.state = RecordState::kNoCompiler;
    return result;
  }
  const fs::path source(source_path);
  // The bare file name serves twice: the compiler is run in the source's own folder with it, and
  // the script takes a frame for the learner's when the base name of its file equals it.
  // "tema/suma.c" gives the folder "tema" and the name "suma.c"; a path without a folder gives
  // ".".
  const std::string source_name = source.filename().string();
  const std::string source_dir = source.parent_path().empty() ? "." : source.parent_path().string();
  // A source that cannot be read counts as empty here and does not end the function; the compiler
  // is still run on it.
  const std::string text = read_text_file(source_path).value_or(std::string());
  // Set this early so that the returns below, such as the one for a run that timed out, carry the
  // source and the input too.
  result.recording.source_lines = step_source_lines(text);
  result.recording.input = input;

  const std::string program = temp.path() + "/programa";
  // The script depends on these options: -g gives it lines and variables, -O0 keeps variables in
  // memory at addresses it can name, and the pattern fills locals that were never set, which
  // _is_pattern knows by their bytes being 0xFE. Changing the fill means changing _PATTERN as
  // well. -lm stands after the source because the linker takes its inputs in order.
  const RunOutcome built = run_limited(compile_request(
      *compiler, {"-g", "-O0", "-ftrivial-auto-var-init=pattern", source_name, "-o", program, "-lm"}, source_dir,
      temp.path(), CompilerSpeech::kJson));
  // The stop is told apart first, and then a compiler that did not run properly, because exit_code
  // means something only after a normal exit: in the other outcomes it keeps its initial 0 and
  // would look like success.
  if (built.end == RunEnd::kStopped) {
    result.state = RecordState::kStopped;
    return result;
  }
  if (std::string problem = compiler_run_problem(built, *compiler); !problem.empty())
    return machine_problem(std::move(problem));
  // Both are asked for: an exit code of 0 without a program that can be executed is no success
  // either.
  if (built.exit_code != 0 || !platform::is_executable_file(program)) {
    // Trouble of the machine is looked for before the learner's code is blamed. The compiler was
    // asked for JSON, so its output is first turned into text.
    if (const std::string failure = machine_failure_in(compiler_output_as_text(built.output + built.errors));
        !failure.empty())
      return machine_problem("al compilar en " + temp.parent() + ": " + failure);
    result.state = RecordState::kCompileError;
    result.compiled.stage = CheckStage::kCompileError;
    result.compiled.compiler = *compiler;
    result.compiled.compiler_messages = built.output + built.errors;
    result.compiled.diagnostics =
        explained_diagnostics(read_compiler_output(built.errors), catalogue, text, source_name);
    // The compile failed but no diagnostic could be read from it. Each line of the compiler's text
    // then becomes an error of its own, without a position, so that the learner still sees a
    // reason; blank lines and the compiler's closing remark are left out.
    if (result.compiled.diagnostics.empty())
      for (const std::string& line : step_source_lines(compiler_output_as_text(built.output + built.errors)))
        if (!line.empty() && line != "compilation terminated.")
          result.compiled.diagnostics.push_back(ShownDiagnostic{
              Diagnostic{DiagnosticKind::kError, {}, line, {}, {}, 0, 0, 0}, {}, {}, EntryKind::kError, {}, {}, line});
    return result;
  }

  // The program works in a folder of its own, apart from the executable and the input and output
  // files, so that files it creates by name do not mix with them.
  const std::string run_dir = temp.path() + "/ejecucion";
  const std::string input_path = temp.path() + "/entrada";
  const std::string output_path = temp.path() + "/salida";
  std::error_code ec;
  fs::create_directory(run_dir, ec);
  // The output file is created empty beforehand, so that its size can be asked from the first step
  // on, even if the program never writes.
  bool prepared = !ec && write_file(input_path, input) == 0 && write_file(output_path, "") == 0;
  // After a first failure the && keeps the remaining files from being written, and `prepared`
  // stays false.
  for (const NamedText& f : run_case.files) prepared = prepared && write_file(run_dir + "/" + f.name, f.text) == 0;
  if (!prepared) return machine_problem("no se pueden preparar los datos en " + temp.parent());
  GdbRequest g;
  g.script = std::string(kRecordingScript);
  // The script looks up each of these keys by name as it starts, so a key renamed here must be
  // renamed there. Dividing by 1000.0 keeps fractions of a second: 2500 ms would be 2.5, where a
  // whole division gives 2.
  g.settings_json = json{{"source", source_name},
                         {"max_steps", kStepLimit},
                         {"max_seconds", kStepTimeLimitMs / 1000.0},
                         {"max_output_bytes", kStepOutputLimitBytes},
                         {"output", output_path}}
                        .dump();
  g.program = program;
  g.arguments = run_case.arguments;
  g.work_dir = run_dir;
  g.input_path = input_path;
  g.output_path = output_path;
  // The program's folder stands in for HOME and TMPDIR, and the locale is fixed to UTF-8 whatever
  // the user's is. Searching backwards from position 0 can only match at the start, so this drops
  // the entries that begin with the prefix and keeps those that merely contain it.
  for (std::string& entry :
       platform::environment_with({"LC_ALL=C.UTF-8", "HOME=" + run_dir, "TMPDIR=" + run_dir}))
    if (entry.rfind("TIZAMAR_", 0) != 0) g.environment.push_back(std::move(entry));
  g.temp_dir = temp.path();
  // The recording keeps its own limit in processor time; the clock's here is a backstop
  // past the longest it lets a program wait (six times the limit).
  g.time_limit_ms = 6 * kStepTimeLimitMs + kWritingMarginMs;
  g.process_limit = kProcessLimit;
  g.file_size_limit_bytes = kRecordedFileLimitBytes;
  // The 6 in the time limit above goes with _WAITING_TIMES in the script. With a limit of 10 s the
  // script gives up waiting at 60 s and this run at 63 s; were the outer limit the shorter one,
  // gdb would be ended before it wrote anything, and all the steps would be lost.
  const GdbResult ran = run_under_gdb(g);
  switch (ran.end) {
    case GdbEnd::kNoDebugger:
      result.state = RecordState::kNoDebugger;
      return result;
    case GdbEnd::kTraceRefused:
      result.state = RecordState::kTraceRefused;
      return result;
    case GdbEnd::kStopped:
      result.state = RecordState::kStopped;
      return result;
    case GdbEnd::kTimedOut:
      // One step that never ended (a wait, a call that blocks): nothing was written.
      result.recording.end = RecordingEnd::kTimeLimit;
      // There are no steps to show, but what the program wrote before it hung is in the file. The
      // state is left alone, so this counts as a recording, one with an end and an empty list of
      // steps.
      result.recording.output = read_text_file(output_path).value_or(std::string());
      return result;
    case GdbEnd::kFailed:
      result.detail = ran.detail;
      return machine_problem("gdb no pudo seguir el programa");
    // The only case that goes on: past the switch there are findings to read.
    case GdbEnd::kFindings:
      break;
  }
  try {
    // Read into a separate object, so that a failure leaves `result.recording` with the lines and
    // input it already had.
    Recording read = read_recording(ran.findings);
    // The assignment below replaces the whole recording, so whatever was put into it before has to
    // be carried over here.
    read.source_lines = std::move(result.recording.source_lines);
    read.input = input;
    read.output = read_text_file(output_path).value_or(std::string());
    result.recording = std::move(read);
  } catch (const std::runtime_error& e) {
    // The learner gets the same message as when gdb fails outright; the precise cause goes into
    // `detail`.
    result.detail = e.what();
    return machine_problem("gdb no pudo seguir el programa");
  }
  return result;
}

}  // namespace practica
