// gdb in batch under the run supervisor: the script and its data written, its findings read back as JSON.
#include "practica/gdb_runner.hpp"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/text/ascii.hpp"
#include "practica/check.hpp"
#include "practica/course.hpp"
#include "practica/runner.hpp"

namespace fs = std::filesystem;

namespace practica {

namespace {

// gdb's threads that read debugging information: enough to load the sanitizers' own
// quickly, few enough to stay well inside the process cap.
constexpr int kGdbWorkerThreads = 4;
constexpr int kGdbOwnProcesses = kGdbWorkerThreads + 4;
constexpr std::size_t kGdbOutputKeptBytes = 256 * 1024;

// What every script gets before its own text (see gdb_runner.hpp). The program gets
// gdb's environment, which is the request's but for SHELL (the shell that starts the
// program and sets up its redirections must be a POSIX one) and what gdb adds itself
// (LINES, COLUMNS): the prelude takes away what the program should not have and gives
// back what it had.
constexpr std::string_view kPrelude = R"PY(
import json as _practica_json
import os as _practica_os
import gdb

with open(_PRACTICA_DATA, encoding="utf-8") as _f:
    _practica = _practica_json.load(_f)
practica_settings = _practica["settings"]

gdb.execute("set pagination off")
gdb.execute("set confirm off")
gdb.execute("set startup-with-shell on")

_practica_stop = {}


def _practica_on_stop(event):
    global _practica_stop
    if isinstance(event, gdb.SignalEvent):
        _practica_stop = {"signal": event.stop_signal}
    else:
        _practica_stop = {"stopped": True}


def _practica_on_exit(event):
    global _practica_stop
    _practica_stop = {"exited": getattr(event, "exit_code", None)}


gdb.events.stop.connect(_practica_on_stop)
gdb.events.exited.connect(_practica_on_exit)


def _practica_quoted(word):
    return "'" + word.replace("'", "'\\''") + "'"


def practica_run(verb="run"):
    wanted = set(_practica["names"])
    for name in list(_practica_os.environ):
        if name not in wanted:
            gdb.execute("unset environment " + name)
    for name, value in _practica["restore"].items():
        gdb.execute("set environment " + name + "=" + value)
    words = [verb] + [_practica_quoted(a) for a in _practica["arguments"]]
    words += ["<", _practica_quoted(_practica["input"]), ">", _practica_quoted(_practica["output"]), "2>&1"]
    return practica_resume(" ".join(words))


def practica_resume(command="continue"):
    global _practica_stop
    _practica_stop = {}
    # gdb's messages go to its output, where the runner looks for a refusal to trace.
    gdb.execute(command)
    return _practica_stop


def practica_write(findings):
    path = _practica["findings"]
    with open(path + ".part", "w", encoding="utf-8") as f:
        _practica_json.dump(findings, f)
    _practica_os.replace(path + ".part", path)

)PY";

// The last few lines of gdb's messages, to say what failed.
std::string last_lines(const std::string& text, std::size_t count) {
  std::size_t at = text.size();
  while (at > 0 && (text[at - 1] == '\n' || text[at - 1] == ' ')) --at;
  for (std::size_t n = 0; n < count && at > 0; ++n) {
    const std::size_t nl = text.rfind('\n', at - 1);
    at = nl == std::string::npos ? 0 : nl;
  }
  return text.substr(at);
}

std::string name_of(const std::string& entry) { return entry.substr(0, entry.find('=')); }

GdbResult failed(std::string detail) {
  GdbResult r;
  r.end = GdbEnd::kFailed;
  r.detail = std::move(detail);
  return r;
}

}  // namespace

std::optional<std::string> find_debugger() { return find_along_path("gdb"); }

GdbResult run_under_gdb(const GdbRequest& request) {
  GdbResult result;
  const auto gdb = find_debugger();
  if (!gdb) {
    result.end = GdbEnd::kNoDebugger;
    return result;
  }
  const std::string dir = request.temp_dir + "/gdb";
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return failed("no folder for gdb: " + ec.message());
  const std::string data_path = dir + "/datos.json";
  const std::string script_path = dir + "/guion.py";
  const std::string findings_path = dir + "/hallazgos.json";
  fs::remove(findings_path, ec);

  // gdb's own environment is the program's, with a POSIX shell to start it.
  std::vector<std::string> gdb_environment;
  nlohmann::json data;
  data["names"] = nlohmann::json::array();
  data["restore"] = nlohmann::json::object();
  for (const std::string& entry : request.environment) {
    const std::string name = name_of(entry);
    data["names"].push_back(name);
    const std::string value = entry.substr(std::min(entry.size(), name.size() + 1));
    if (name == "SHELL" || name == "LINES" || name == "COLUMNS") data["restore"][name] = value;
    if (name != "SHELL") gdb_environment.push_back(entry);
  }
  gdb_environment.push_back("SHELL=/bin/sh");
  data["arguments"] = request.arguments;
  data["input"] = request.input_path.empty() ? "/dev/null" : request.input_path;
  data["output"] = request.output_path.empty() ? "/dev/null" : request.output_path;
  data["findings"] = findings_path;
  try {
    data["settings"] = request.settings_json.empty() ? nlohmann::json() : nlohmann::json::parse(request.settings_json);
  } catch (const nlohmann::json::exception& e) {
    return failed(std::string("the script's settings are not JSON: ") + e.what());
  }
  // The data's path as a Python string: a JSON string is one.
  const std::string script = "_PRACTICA_DATA = " + nlohmann::json(data_path).dump() + "\n" + std::string(kPrelude) +
                             request.script;
  if (write_file(data_path, data.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)) != 0 ||
      write_file(script_path, script) != 0)
    return failed("the script could not be written in " + dir);

  RunRequest r;
  r.program = *gdb;
  r.argv0 = "gdb";
  r.arguments = {"-nx",
                 "-q",
                 "-batch",
                 "-iex",
                 "set debuginfod enabled off",
                 "-iex",
                 "maint set worker-threads " + std::to_string(kGdbWorkerThreads),
                 "-x",
                 script_path,
                 request.program};
  r.work_dir = request.work_dir;
  r.environment = gdb_environment;
  r.time_limit_ms = request.time_limit_ms + kGdbStartUpMs;
  r.output_limit_bytes = kGdbOutputKeptBytes;
  r.error_keep_bytes = kGdbOutputKeptBytes;
  r.file_size_limit_bytes = request.file_size_limit_bytes;
  r.process_limit = request.process_limit > 0 ? request.process_limit + kGdbOwnProcesses : 0;
  const RunOutcome outcome = run_limited(r);
  switch (outcome.end) {
    case RunEnd::kStopped:
      result.end = GdbEnd::kStopped;
      return result;
    case RunEnd::kTimedOut:
      result.end = GdbEnd::kTimedOut;
      return result;
    case RunEnd::kNotStarted:
      return failed("gdb could not be started: " + system_error_text(outcome.start_errno));
    default:
      break;
  }
  const std::string messages = outcome.output + outcome.errors;
  if (fs::exists(findings_path, ec)) {
    result.findings = read_text_file(findings_path).value_or(std::string());
    if (!nlohmann::json::accept(result.findings)) return failed("the findings are not JSON");
    result.end = GdbEnd::kFindings;
    return result;
  }
  // "ptrace: Operation not permitted.", "Could not trace the inferior process.", in
  // whatever language gdb speaks: the word stays.
  if (ascii::lowered(messages).find("ptrace") != std::string::npos) {
    result.end = GdbEnd::kTraceRefused;
    return result;
  }
  if (outcome.end == RunEnd::kOutputLimit) return failed("gdb wrote too much");
  std::string how = outcome.end == RunEnd::kSignalled ? "gdb ended by signal " + std::to_string(outcome.signal)
                                                      : "gdb ended with status " + std::to_string(outcome.exit_code);
  return failed(how + " and no findings: " + last_lines(messages, 5));
}

}  // namespace practica
