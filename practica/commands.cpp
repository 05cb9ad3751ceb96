// Each command: finding the course and the exercise, the workspace, and what the command shows or starts.
#include "practica/commands.hpp"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>
#include <string_view>

#include "platform/system/environment.hpp"
#include "platform/system/process.hpp"
#include "platform/terminal/keys_one_by_one.hpp"
#include "platform/text/ascii.hpp"
#include "practica/check.hpp"
#include "practica/class_view.hpp"
#include "practica/course.hpp"
#include "practica/editor.hpp"
#include "practica/exercise.hpp"
#include "practica/progress.hpp"
#include "practica/report.hpp"
#include "practica/step_recorder.hpp"
#include "practica/step_session.hpp"
#include "practica/step_text.hpp"
#include "practica/stopping.hpp"
#include "practica/watch.hpp"

#ifndef TIZAMAR_VERSION
#define TIZAMAR_VERSION ""
#endif

namespace fs = std::filesystem;

namespace practica {

namespace {

// Turns the words of a command line into an action on the course's exercises and gives back an
// exit status. run_command picks the function; those that take an exercise name go through
// open_exercise, which finds the course, parses the exercise and, when asked, puts the learner's
// file in the workspace. Helpers write the reason for a failure to err and return nullopt or
// false, which the command turns into status 2. Progress lives in a file of the workspace: the
// list reads it and a check updates it. The editor and shell commands change this process's own
// current folder before they start a child.
constexpr int kUsageStatus = 2;

// What every command that names an exercise needs: the course, the exercise, the workspace.
struct Context {
  std::string course;
  // Spelled as on disk, which may differ in case from what the user typed; progress is recorded
  // under this spelling.
  std::string name;  // the exercise's folder name
  std::string dir;   // its folder
  Exercise exercise;
  std::string workspace;
  // Filled in even when the file was not asked for, so it may name a file that does not exist yet.
  std::string learner_file;
};

// The course's explanations of the compiler's messages, for the commands that check; a
// course without them has none (null). A badly written file is named, and nullopt.
std::optional<std::shared_ptr<const DiagnosticCatalogue>> catalogue_or_complain(const Context& ctx, std::ostream& err) {
  CatalogueLoad load = load_catalogue(ctx.course);
  if (!load.error.empty()) {
    err << "practica: " << load.error << ".\n";
    return std::nullopt;
  }
  return std::move(load.catalogue);
}

// find_course tells only whether it succeeded, so after a failure the candidates are asked for
// again, to show the user each folder that was tried.
std::optional<std::string> course_or_complain(std::ostream& err) {
  if (auto course = find_course()) return course;
  const std::vector<std::string> places = course_candidates();
  err << "practica: no encuentro el curso (una carpeta con practicas/ dentro).";
  if (!places.empty()) {
    err << " Lo he buscado en:\n";
    for (const std::string& p : places) err << "  " << p << '\n';
  } else {
    err << '\n';
  }
  err << "Indique su carpeta en la variable TIZAMAR_CURSO.\n";
  return std::nullopt;
}

std::optional<Exercise> load_exercise(const std::string& dir, const std::string& name, std::ostream& err) {
  const std::string path = dir + "/EJERCICIO";
  const auto text = read_text_file(path);
  if (!text) {
    err << "practica: no se puede leer " << path << '\n';
    return std::nullopt;
  }
  ParseResult parsed = parse_exercise(*text);
  if (!parsed.exercise) {
    err << "practica: el ejercicio " << name << " está mal escrito: " << path;
    // A line of 0 means the error belongs to no particular line, and the message then leaves the
    // number out.
    if (parsed.error.line > 0) err << ", línea " << parsed.error.line;
    err << ": " << parsed.error.message << ".\n";
    return std::nullopt;
  }
  // The move is written out because a member of a local object is not moved by a plain return;
  // without it the whole exercise would be copied.
  return std::move(parsed.exercise);
}

bool prepare_workspace(const std::string& workspace, std::ostream& err) {
  std::string error;
  if (ensure_dir(workspace, error)) return true;
  err << "practica: " << error << '\n';
  return false;
}

// The exercise named on the command line, with the learner's file in place when
// `with_file` (copied from inicio.c the first time).
std::optional<Context> open_exercise(const std::string& wanted, bool with_file, std::ostream& err) {
  const auto course = course_or_complain(err);
  if (!course) return std::nullopt;
  const auto folder = find_exercise(*course, wanted);
  if (!folder) {
    err << "practica: no hay ningún ejercicio llamado " << wanted << ". «practica lista» muestra los que hay.\n";
    return std::nullopt;
  }
  Context ctx;
  ctx.course = *course;
  ctx.name = *folder;
  ctx.dir = exercise_dir(*course, *folder);
  auto exercise = load_exercise(ctx.dir, ctx.name, err);
  if (!exercise) return std::nullopt;
  ctx.exercise = std::move(*exercise);
  // Only works out the path. The folder itself is made further down, and only when the learner's
  // file is wanted, so asking for a hint or a solution creates nothing.
  ctx.workspace = workspace_dir();
  ctx.learner_file = (fs::path(ctx.workspace) / ctx.exercise.fichero).string();
  if (with_file) {
    if (!prepare_workspace(ctx.workspace, err)) return std::nullopt;
    std::string error;
    // A file that is already there counts as success and stays as it is, so running a command
    // again keeps the learner's work.
    if (!copy_if_missing(ctx.dir + "/inicio.c", ctx.learner_file, error)) {
      err << "practica: " << error << '\n';
      return std::nullopt;
    }
  }
  return ctx;
}

// The terminal's width when the output goes to one; else the 80 columns of a usual terminal.
int terminal_columns() {
  winsize size{};
  // Widths under 20, including the 0 that some terminals report, fall back to 80 so that the
  // report has a usable width.
  if (isatty(STDOUT_FILENO) && ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col >= 20) return size.ws_col;
  return 80;
}

// True on a terminal, where a question can be answered.
bool on_a_terminal() { return isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1; }

// A yes to a question: s, si or sí, in any case.
bool is_yes(std::string answer) {
  while (!answer.empty() && ascii::is_blank(static_cast<unsigned char>(answer.back()))) answer.pop_back();
  answer.erase(0, answer.find_first_not_of(" \t"));
  answer = ascii::lowered(answer);
  return answer == "s" || answer == "si" || answer == "sí" || answer == "s\xc3\x8d";
}

// The terminal's height when the output goes to one, else 0.
int terminal_rows() {
  winsize size{};
  // Unlike the width, the height has no fallback: 0 tells write_paged not to stop at all.
  if (isatty(STDOUT_FILENO) && ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0) return size.ws_row;
  return 0;
}

// Writes `lines`. On a terminal too short for them and the two lines that follow (the
// course's "pulse Return", or the shell's prompt), the first would scroll away unseen:
// they stop after each screenful, `used` rows of the first being taken already, with
// the prompt that `waiting` gives for the lines left, until Return is pressed.
void write_paged(std::ostream& out, const std::vector<std::string>& lines, std::size_t used,
                 const std::function<std::string(std::size_t)>& waiting) {
  std::vector<std::size_t> breaks;  // the lines before which to wait
  const int rows = terminal_rows();
  // Standard input must be a terminal too, or the wait would swallow lines meant as input. More
  // than 3 rows keeps a page at 2 lines or more. With 24 rows, 2 used and 21 lines, 2 + 21 + 2 =
  // 25 exceeds 24, so the text is paged.
  if (rows > 3 && isatty(STDIN_FILENO) && used + lines.size() + 2 > static_cast<std::size_t>(rows)) {
    const std::size_t page = static_cast<std::size_t>(rows - 2);
    // The first page is shorter by the rows already taken: 24 rows give a page of 22, and 2 used
    // leave room for 20. The minimum of 1 keeps the loop moving when the used rows fill the page.
    std::size_t from = 0, room = page > used ? page - used : 1;
    while (lines.size() - from > room) {
      // A page ends after a blank line where one is near its end, so a block stays whole.
      std::size_t at = from + room;
      // Looks back through the later half of the page only: with 20 lines of room from 0, k runs
      // from 20 down to 11. The break therefore falls after `from`, so the loop ends, and no page
      // shrinks below half its room. With no blank line there, the page is cut at its full size.
      for (std::size_t k = at; k > from + room / 2; --k)
        if (lines[k - 1].empty()) {
          at = k;
          break;
        }
      breaks.push_back(at);
      from = at;
      room = page;
    }
  }
  std::size_t next_break = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (next_break < breaks.size() && breaks[next_break] == i) {
      ++next_break;
      // The count includes line i, which is not written yet. The prompt has no line feed, so it
      // needs the flush to show before the wait; the Return typed by the user ends its line.
      out << waiting(lines.size() - i) << std::flush;
      std::string ignored;
      // At the end of input this returns at once, and the remaining lines come out without a stop.
      std::getline(std::cin, ignored);
    }
    out << lines[i] << '\n';
  }
}

std::string progress_path(const std::string& workspace) { return (fs::path(workspace) / kProgressFileName).string(); }

// The progress of the workspace; a damaged file is reported and written anew.
Progress load_progress(const std::string& workspace, std::ostream& err) {
  const std::string path = progress_path(workspace);
  Progress progress = Progress::load(path);
  if (progress.damaged()) {
    err << "practica: el fichero de progreso " << path
        << " estaba dañado; se sustituye por uno nuevo con lo que se podía leer.\n";
    progress.save(path);
  }
  return progress;
}

// An exercise of the index as the course holds it, for the listings of its lessons.
struct ListedExercise {
  std::string folder;
  Exercise exercise;
};

// Each lesson of the index with the exercises that could be read; an index name with no
// folder, or a badly written EJERCICIO, is named on `err` and left out.
std::vector<std::pair<IndexLesson, std::vector<ListedExercise>>> lessons_of(const std::string& course, std::ostream& err) {
  std::vector<std::pair<IndexLesson, std::vector<ListedExercise>>> lessons;
  for (const IndexLesson& lesson : read_lessons(course)) {
    std::vector<ListedExercise> exercises;
    for (const std::string& n : lesson.names) {
      const auto folder = find_exercise(course, n);
      if (!folder) {
        err << "practica: el índice nombra " << n << ", pero no hay carpeta con ese ejercicio.\n";
        continue;
      }
      auto exercise = load_exercise(exercise_dir(course, *folder), *folder, err);
      if (exercise) exercises.push_back({*folder, std::move(*exercise)});
    }
    lessons.emplace_back(lesson, std::move(exercises));
  }
  return lessons;
}

// "Lección 7. Caracteres y cadenas", or "Lección 7" without a title.
std::string lesson_heading(const IndexLesson& lesson) {
  std::string heading = "Lección " + std::to_string(lesson.number);
  if (!lesson.title.empty()) heading += ". " + lesson.title;
  return heading;
}

int command_lista(std::ostream& out, std::ostream& err) {
  const auto course = course_or_complain(err);
  if (!course) return 2;
  const auto lessons = lessons_of(*course, err);
  if (read_index(*course).empty()) {
    out << "Aún no hay ejercicios en el curso.\n";
    return 0;
  }
  const std::string workspace = workspace_dir();
  std::error_code ec;
  Progress progress;
  if (fs::is_directory(workspace, ec)) {
    const ProgressLock lock(workspace);
    progress = load_progress(workspace, err);
  }
  std::size_t width = 0;
  for (const auto& [lesson, exercises] : lessons)
    for (const ListedExercise& e : exercises) width = std::max(width, e.folder.size());
  // Under a lesson's heading its exercises are indented; an index without lessons
  // lists them as they stand. A challenge is marked, and left out of the totals.
  std::vector<std::string> lines;
  for (const auto& [lesson, exercises] : lessons) {
    if (exercises.empty()) continue;
    const bool headed = lesson.number > 0 || !lesson.title.empty();
    if (headed) {
      int counted = 0, passed = 0;
      for (const ListedExercise& e : exercises)
        if (!e.exercise.reto) {
          ++counted;
          if (progress.of(e.folder).passed) ++passed;
        }
      if (!lines.empty()) lines.emplace_back();
      std::string heading = lesson_heading(lesson);
      if (counted > 0)
        heading += ": " + std::to_string(passed) + " de " + std::to_string(counted) +
                   (counted == 1 ? " superado" : " superados");
      lines.push_back(heading);
    }
    for (const ListedExercise& e : exercises)
      lines.push_back((headed ? "  " : "") + e.folder + std::string(width - e.folder.size(), ' ') +
                      (progress.of(e.folder).passed ? " ✓ " : "   ") + e.exercise.titulo +
                      (e.exercise.reto ? " (reto)" : ""));
  }
  write_paged(out, lines, 0, [](std::size_t left) {
    // Appended piece by piece: g++ 12 at -O3 warns falsely (restrict) on a chain of +.
    std::string text = left == 1 ? "(queda 1 más" : "(quedan ";
    if (left != 1) text.append(std::to_string(left)).append(" más");
    text.append(": pulse Return para verlos)");
    return text;
  });
  return 0;
}

// `practica clase`: the progress of each learner whose workspace the folders hold, by
// lesson. It only reads: no lock is taken, nothing is written.
int command_clase(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
  ClassFormat format = ClassFormat::kTable;
  std::vector<std::string> folders;
  for (std::size_t i = 1; i < words.size(); ++i) {
    if (words[i] == "--csv") format = ClassFormat::kCsv;
    else if (words[i].rfind("--", 0) == 0) {
      err << "practica: no conozco la opción " << words[i] << ".\nUso: practica clase [--csv] <carpeta>...\n";
      return kUsageStatus;
    } else folders.push_back(words[i]);
  }
  if (folders.empty()) {
    err << "practica: falta la carpeta de la clase.\nUso: practica clase [--csv] <carpeta>...\n";
    return kUsageStatus;
  }
  const auto course = course_or_complain(err);
  if (!course) return 2;
  std::vector<LessonColumn> columns;
  for (const auto& [lesson, exercises] : lessons_of(*course, err)) {
    LessonColumn column{lesson.number, lesson.title, {}};
    for (const ListedExercise& e : exercises)
      if (!e.exercise.reto) column.exercises.push_back(e.folder);
    if (!column.exercises.empty()) columns.push_back(std::move(column));
  }
  const std::vector<ClassWorkspace> workspaces = class_workspaces(folders, err);
  if (workspaces.empty()) {
    err << "practica: no he encontrado ninguna carpeta de trabajo.\n";
    return 2;
  }
  std::vector<LearnerRow> rows;
  for (const ClassWorkspace& w : workspaces) {
    const std::string path = progress_path(w.path);
    std::error_code ec;
    if (!fs::exists(path, ec)) {
      err << "practica: " << w.name << ": no hay fichero de progreso (" << path << "); no se cuenta.\n";
      continue;
    }
    if (!read_text_file(path)) {
      err << "practica: " << w.name << ": no se puede leer " << path << "; no se cuenta.\n";
      continue;
    }
    Progress progress = Progress::load(path);
    if (progress.damaged()) {
      err << "practica: " << w.name << ": el fichero de progreso " << path << " está dañado; no se cuenta.\n";
      continue;
    }
    rows.push_back({w.name, std::move(progress)});
  }
  out << class_table(columns, rows, format);
  return 0;
}

// The learner's file is put in place first, so the path shown at the end names a file that exists.
int command_ver(const std::string& name, std::ostream& out, std::ostream& err) {
  const auto ctx = open_exercise(name, true, err);
  if (!ctx) return 2;
  out << ctx->name << ": " << ctx->exercise.titulo << "\n\n" << ctx->exercise.enunciado << "\nSu programa es "
      << ctx->learner_file << ".\nEscríbalo con «practica editar " << ctx->name << "» y pruébelo con «practica probar "
      << ctx->name << "».\n";
  return 0;
}

// The next hint each time, from the idea to nearly the code, then the last again; the
// stage reached is kept in the progress, so it goes on where it stopped.
int command_pista(const std::string& name, std::ostream& out, std::ostream& err) {
  const auto ctx = open_exercise(name, false, err);
  if (!ctx) return 2;
  if (!prepare_workspace(ctx->workspace, err)) return 2;
  const std::vector<std::string>& hints = ctx->exercise.pistas;
  const int count = static_cast<int>(hints.size());
  int stage = 1;
  {
    const ProgressLock lock(ctx->workspace);
    Progress progress = load_progress(ctx->workspace, err);
    stage = progress.record_hint(ctx->name, count);
    if (!progress.save(progress_path(ctx->workspace)))
      err << "practica: no se puede guardar el progreso en " << progress_path(ctx->workspace) << ".\n";
  }
  if (count == 1) {
    out << "Pista para " << ctx->name << ":\n\n" << hints.front();
    return 0;
  }
  out << "Pista " << stage << " de " << count << " para " << ctx->name << ":\n\n" << hints[stage - 1] << '\n';
  const int left = count - stage;
  if (left == 0) out << "Es la última pista.\n";
  else out << (left == 1 ? "Queda 1" : "Quedan " + std::to_string(left)) << ": «practica pista " << ctx->name
           << "» muestra la siguiente.\n";
  return 0;
}

int command_solucion(const std::string& name, std::ostream& out, std::ostream& err) {
  const auto ctx = open_exercise(name, false, err);
  if (!ctx) return 2;
  const auto text = read_text_file(ctx->dir + "/solucion.c");
  if (!text) {
    err << "practica: no se puede leer la solución de " << ctx->name << ".\n";
    return 2;
  }
  bool passed = false, tried = false;
  std::error_code ec;
  if (fs::is_directory(ctx->workspace, ec)) {
    const ProgressLock lock(ctx->workspace);
    const auto progress = load_progress(ctx->workspace, err).of(ctx->name);
    passed = progress.passed;
    tried = passed || progress.failures > 0;
  }
  if (passed) {
    out << "Ya lo ha superado. Otra forma de escribirlo (" << ctx->exercise.fichero << "):\n\n";
  } else {
    // Before a first attempt the solution would spoil the exercise: asked on a terminal.
    if (!tried && on_a_terminal()) {
      out << "Aún no lo ha intentado: ¿ver la solución? (s/N) " << std::flush;
      std::string answer;
      std::getline(std::cin, answer);
      if (!is_yes(answer)) {
        out << "Inténtelo antes con «practica probar " << ctx->name << "»; «practica pista " << ctx->name
            << "» le da una pista.\n";
        return 0;
      }
      out << '\n';
    }
    out << "Una solución de " << ctx->name << " (" << ctx->exercise.fichero << "):\n\n";
  }
  out << *text;
  if (!text->empty() && text->back() != '\n') out << '\n';
  return 0;
}

enum class Paging { kPaged, kWhole };

// What a finished check comes to: a fault of the machine's told (status 2), or the
// result counted in the progress and its report written (status 0 passed, 1 not).
int record_and_report(const Context& ctx, const CheckResult& result, Paging paging, std::ostream& out,
                      std::ostream& err) {
  if (result.stage == CheckStage::kNoCompiler) {
    err << "practica: no encuentro el compilador de C (cc). Instale el paquete gcc (en Debian o Ubuntu: sudo "
           "apt-get install gcc).\n";
    return 2;
  }
  if (result.stage == CheckStage::kMachineProblem) {
    err << "practica: un problema del ordenador, no de su programa, impide probarlo:\n  " << result.problem
        << ".\nNo cuenta como intento: pruebe otra vez cuando se haya resuelto.\n";
    return 2;
  }
  int failures = 0;
  {
    const ProgressLock lock(ctx.workspace);
    Progress progress = load_progress(ctx.workspace, err);
    if (result.all_passed()) progress.record_pass(ctx.name);
    else failures = progress.record_failure(ctx.name);
    if (!progress.save(progress_path(ctx.workspace)))
      err << "practica: no se puede guardar el progreso en " << progress_path(ctx.workspace) << ".\n";
  }
  const std::string report = check_report(ctx.name, ctx.exercise, result, failures, terminal_columns());
  if (paging == Paging::kWhole) {
    out << report;
  } else {
    std::vector<std::string> lines;
    std::istringstream report_lines(report);
    for (std::string line; std::getline(report_lines, line);) lines.push_back(line);
    // The two lines of "Probando …" are on the screen already.
    write_paged(out, lines, 2, [](std::size_t) { return std::string("(el informe sigue: pulse Return)"); });
  }
  return result.all_passed() ? 0 : 1;
}

int command_probar(const std::string& name, std::ostream& out, std::ostream& err) {
  const auto ctx = open_exercise(name, true, err);
  if (!ctx) return 2;
  const auto catalogue = catalogue_or_complain(*ctx, err);
  if (!catalogue) return 2;
  out << "Probando " << ctx->learner_file << " …\n\n" << std::flush;
  CheckResult result;
  {
    // Ctrl-C, a kill or the terminal closed now end the program under test and the
    // compiler too, and leave no temporary folder: then practica ends by the signal.
    StopSignals stop;
    result = check_program(ctx->exercise, ctx->workspace, catalogue->get());
    stop.end_if_stopped();
  }
  return record_and_report(*ctx, result, Paging::kPaged, out, err);
}

// An exit status keeps only its low 8 bits, so 256 passed on as it is would reach the caller as 0,
// a success. Values from 256 up become 1 instead.
int child_status(const platform::ChildResult& r) {
  if (r.status < 256) return r.status;
  return 1;
}

int command_editar(const std::string& name, std::ostream& out, std::ostream& err) {
  const auto ctx = open_exercise(name, true, err);
  if (!ctx) return 2;
  std::string error;
  const auto editor = choose_editor(error);
  if (!editor) {
    err << "practica: " << error << '\n';
    return 2;
  }
  // An editor the course does not teach: its keys first, and time to read them.
  if (const std::vector<std::string> foreword = editor_foreword(*editor); !foreword.empty()) {
    for (const std::string& line : foreword) out << line << '\n';
    if (on_a_terminal()) {
      out << "Pulse Return para abrirlo." << std::flush;
      std::string ignored;
      std::getline(std::cin, ignored);
    }
  }
  out << std::flush;
  if (chdir(ctx->workspace.c_str()) != 0) {
    err << "practica: no se puede entrar en " << ctx->workspace << ".\n";
    return 2;
  }
  std::vector<std::string> args(editor->command.begin() + 1, editor->command.end());
  args.push_back(ctx->learner_file);
  const platform::ChildResult r = platform::run_file(editor->path, editor->command.front(), args);
  if (!r.ran()) {
    err << "practica: no se pudo abrir el editor " << editor->path << ": " << std::strerror(r.error_number) << ".\n";
    return 2;
  }
  return child_status(r);
}

int command_editor(std::ostream& out, std::ostream& err) {
  std::string error;
  const auto editor = choose_editor(error);
  if (!editor) {
    err << "practica: " << error << '\n';
    return 2;
  }
  for (const std::string& line : editor_description(*editor)) out << line << '\n';
  return 0;
}

// The line after a pass while watching: the next exercise of the course, or its end.
std::string next_exercise_line(const Context& ctx) {
  // The report has just said "superado": the mark, and where to go on.
  const std::string passed = "✓";
  const std::vector<std::string> names = read_index(ctx.course);
  const auto at = std::find_if(names.begin(), names.end(),
                               [&](const std::string& n) { return ascii::equal_ignoring_case(n, ctx.name); });
  if (at == names.end()) return passed;
  if (at + 1 == names.end()) return passed + " Es el último ejercicio del curso.";
  const std::string next = find_exercise(ctx.course, *(at + 1)).value_or(*(at + 1));
  return passed + " El siguiente ejercicio es " + next + ": «practica ver " + next + "».";
}

enum class AfterWait { kCheck, kLeave, kStopped, kFailed };

// Waits for the learner's file to be saved with something other than `checked` (then
// holding it), for a q on standard input (`input`, -1 once it has ended) or for a
// stopping signal.
AfterWait wait_for_save(FileWatcher& watcher, std::string& checked, int& input, std::ostream& err) {
  for (;;) {
    WaitResult w = watcher.wait(checked, {stop_descriptor(), input});
    if (w.end == WaitEnd::kSaved) {
      checked = std::move(w.content);
      return AfterWait::kCheck;
    }
    if (w.end == WaitEnd::kFailed) {
      err << "practica: no se puede esperar a que guarde el fichero: " << system_error_text(w.error_number) << ".\n";
      return AfterWait::kFailed;
    }
    if (w.end != WaitEnd::kReadable) continue;
    if (w.descriptor == stop_descriptor()) return AfterWait::kStopped;
    char keys[64];
    const ssize_t n = read(input, keys, sizeof keys);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) {
      input = -1;  // its end: only the file and the signals are waited for
      continue;
    }
    for (ssize_t i = 0; i < n; ++i)
      if (keys[i] == 'q' || keys[i] == 'Q') return AfterWait::kLeave;
  }
}

int command_vigilar(const std::string& name, std::ostream& out, std::ostream& err) {
  const auto ctx = open_exercise(name, true, err);
  if (!ctx) return 2;
  const auto catalogue = catalogue_or_complain(*ctx, err);
  if (!catalogue) return 2;
  // Ctrl+C, a kill or the terminal closed end a check as they end probar's, and the
  // wait as well: practica then ends by the signal, with the terminal as it was.
  StopSignals stop;
  platform::KeysOneByOne keys;
  FileWatcher watcher(ctx->learner_file, WatchMode::kNotify);
  const std::string clear = clear_screen_text();
  std::string checked = read_text_file(ctx->learner_file).value_or("");
  int input = STDIN_FILENO;
  AfterWait next = AfterWait::kCheck;
  for (bool first = true; next == AfterWait::kCheck; first = false) {
    out << (clear.empty() ? (first ? "" : "\n") : clear) << "Vigilando " << ctx->exercise.fichero
        << ": se prueba cada vez que lo guarde.\nPara terminar, pulse q (o Ctrl+C).\n\nProbando " << ctx->learner_file
        << " …\n\n"
        << std::flush;
    const CheckResult result = check_program(ctx->exercise, ctx->workspace, catalogue->get());
    if (stop_signal() != 0) break;
    const int status = record_and_report(*ctx, result, Paging::kWhole, out, err);
    if (result.stage == CheckStage::kNoCompiler) return status;
    if (status == 0) out << '\n' << next_exercise_line(*ctx) << '\n';
    out << std::flush;
    next = wait_for_save(watcher, checked, input, err);
  }
  keys.restore();
  stop.end_if_stopped();
  return next == AfterWait::kFailed ? 2 : 0;
}

int command_terminal(std::ostream& out, std::ostream& err) {
  const auto course = course_or_complain(err);
  if (!course) return 2;
  const std::string workspace = workspace_dir();
  if (!prepare_workspace(workspace, err)) return 2;
  std::error_code ec;
  std::vector<std::string> listings;
  for (const auto& entry : fs::directory_iterator(fs::path(*course) / "fuentes", ec))
    if (entry.path().extension() == ".c") listings.push_back(entry.path().string());
  std::sort(listings.begin(), listings.end());
  // The listings go into a folder of their own, apart from the learner's exercises.
  const std::string examples_dir = (fs::path(workspace) / kListingsFolder).string();
  std::string example;  // a listing to name in the greeting
  for (const std::string& listing : listings) {
    const auto text = read_text_file(listing);
    if (!text || !is_standard_listing(*text)) continue;
    const std::string file = fs::path(listing).filename().string();
    std::string error;
    if (!ensure_dir(examples_dir, error) || !copy_if_missing(listing, (fs::path(examples_dir) / file).string(), error)) {
      err << "practica: " << error << '\n';
      continue;
    }
    if (example.empty() || file == "heron.c") example = file;
  }

  std::string shell = "/bin/sh";
  if (auto v = platform::get_env("SHELL"); v && !v->empty()) shell = *v;
  const auto path = find_along_path(shell);
  if (!path) {
    err << "practica: no encuentro el intérprete de órdenes " << shell << ".\n";
    return 2;
  }
  // The learner's programs reachable by name: practica's own folder and the example programs'.
  std::string search = platform::own_dir();
  const std::string examples = platform::companion_folder({"m3", "r1", "r2"}, platform::own_dir(), TIZAMAR_EXAMPLES_FROM_BIN,
                                                          TIZAMAR_EXAMPLES_DIR);
  if (!examples.empty() && examples != search) search += (search.empty() ? "" : ":") + examples;
  if (auto old = platform::get_env("PATH"); old && !old->empty()) search += (search.empty() ? "" : ":") + *old;
  setenv("PATH", search.c_str(), 1);
  if (chdir(workspace.c_str()) != 0) {
    err << "practica: no se puede entrar en " << workspace << ".\n";
    return 2;
  }
  out << "Está en su carpeta de trabajo, " << workspace
      << (example.empty() ? ".\n" : ", con los listados del curso en " + std::string(kListingsFolder) + "/.\n");
  if (!example.empty()) {
    const std::string program = example.substr(0, example.size() - 2);
    out << "Compile uno con «cc -Wall " << kListingsFolder << "/" << example << " -o " << program
        << " -lm» y ejecútelo con «./" << program << "».\n";
  }
  out << "Escriba «exit» para volver.\n" << std::flush;
  const platform::ChildResult r = platform::run_file(*path, shell, {});
  if (!r.ran()) {
    err << "practica: no se pudo abrir " << *path << ": " << std::strerror(r.error_number) << ".\n";
    return 2;
  }
  return child_status(r);
}


// `practica paso`: the run of an exercise's program on a case's input, or of any C
// file, recorded line by line, then shown step by step as text.
int command_paso(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
  const auto bad = [&err](const std::string& why) {
    err << "practica: " << why << ".\nUso: practica paso <nombre> [--caso N] [--texto]\n"
        << "     practica paso <fichero.c> [--entrada <fichero>] [--texto]\n";
    return kUsageStatus;
  };
  std::string target, case_word, input_file;
  bool as_text = false;
  for (std::size_t i = 1; i < words.size(); ++i) {
    const std::string& w = words[i];
    if (w == "--texto") {
      as_text = true;
      continue;
    }
    if (w == "--caso" || w == "--entrada") {
      if (i + 1 == words.size()) return bad("falta lo que sigue a " + w);
      (w == "--caso" ? case_word : input_file) = words[++i];
    } else if (w.rfind("--", 0) == 0) {
      return bad("no conozco la opción " + w);
    } else if (target.empty()) {
      target = w;
    } else {
      return bad("sobra " + w);
    }
  }
  if (target.empty()) return bad("falta el ejercicio o el fichero que seguir");
  const bool is_file = target.size() > 2 && target.compare(target.size() - 2, 2, ".c") == 0;
  if (is_file && !case_word.empty()) return bad("--caso es para un ejercicio; para un fichero use --entrada");
  if (!is_file && !input_file.empty()) return bad("--entrada es para un fichero .c; para un ejercicio use --caso");

  std::string source, shown_name, title;
  Case run_case;
  Exercise exercise;
  std::shared_ptr<const DiagnosticCatalogue> catalogue;
  std::error_code ec;
  if (!is_file) {
    const auto ctx = open_exercise(target, true, err);
    if (!ctx) return 2;
    auto loaded = catalogue_or_complain(*ctx, err);
    if (!loaded) return 2;
    catalogue = std::move(*loaded);
    // Without --caso, the first case that runs the learner's own program: a case of the
    // exercise's test program gives its input to another main.
    std::size_t number = 1;
    const auto& cases = ctx->exercise.cases;
    const auto own = std::find_if(cases.begin(), cases.end(),
                                  [](const Case& c) { return c.program == CaseProgram::kLearners; });
    if (own != cases.end()) number = static_cast<std::size_t>(own - cases.begin()) + 1;
    if (!case_word.empty()) {
      const bool digits = case_word.find_first_not_of("0123456789") == std::string::npos && case_word.size() < 6;
      number = digits ? std::stoul(case_word) : 0;
      if (number < 1 || number > ctx->exercise.cases.size())
        return bad(ctx->name + " tiene " + std::to_string(ctx->exercise.cases.size()) +
                   (ctx->exercise.cases.size() == 1 ? " caso" : " casos") + "; no hay un caso " + case_word);
    }
    if (ctx->exercise.cases.empty()) return bad(ctx->name + " no tiene casos");
    run_case = ctx->exercise.cases[number - 1];
    source = ctx->learner_file;
    shown_name = ctx->name;
    exercise = ctx->exercise;
    title = ctx->name + " (" + ctx->exercise.fichero + "), caso " + std::to_string(number);
    if (!run_case.description.empty()) title += ": " + run_case.description;
  } else {
    const auto course = find_course();
    std::vector<std::string> places;
    if (fs::path(target).is_absolute()) places.push_back(target);
    else {
      places.push_back((fs::path(workspace_dir()) / target).string());
      places.push_back((fs::path(workspace_dir()) / kListingsFolder / target).string());
      if (course) places.push_back((fs::path(*course) / "fuentes" / target).string());
    }
    for (const std::string& place : places)
      if (source.empty() && fs::is_regular_file(place, ec)) source = place;
    if (source.empty()) {
      err << "practica: no encuentro " << target << ". Lo he buscado en:\n";
      for (const std::string& place : places) err << "  " << place << '\n';
      return 2;
    }
    if (!input_file.empty()) {
      const auto text = read_text_file(input_file);
      if (!text) {
        err << "practica: no se puede leer el fichero de entrada " << input_file << ".\n";
        return 2;
      }
      run_case.input = *text;
    }
    if (course) {
      CatalogueLoad load = load_catalogue(*course);
      catalogue = std::move(load.catalogue);
    }
    exercise.fichero = fs::path(source).filename().string();
    shown_name = exercise.fichero;
    title = shown_name;
  }
  // Without a terminal to draw on (a pipe, a log), the steps are written as lines.
  // A linear session (TIZAMAR_LINEAR) reads the steps as text, as a screen reader can.
  as_text = as_text || !on_a_terminal() || platform::env_flag("TIZAMAR_LINEAR");
  if (!as_text) out << "Sigo " << fs::path(source).filename().string() << " paso a paso..." << std::endl;

  RecordResult recorded;
  {
    StopSignals stop;
    recorded = record_program(source, run_case, catalogue.get());
    stop.end_if_stopped();
  }
  switch (recorded.state) {
    case RecordState::kRecorded:
      if (!as_text) return show_recording(recorded.recording, title, err);
      out << recording_text(recorded.recording);
      return 0;
    case RecordState::kCompileError:
      out << check_report(shown_name, exercise, recorded.compiled, 0, terminal_columns());
      return 1;
    case RecordState::kNoCompiler:
      err << "practica: no encuentro el compilador de C (cc). Instale el paquete gcc (en Debian o Ubuntu: sudo "
             "apt-get install gcc).\n";
      return 2;
    case RecordState::kNoDebugger:
      err << "practica: no encuentro el depurador gdb, que sigue el programa paso a paso. Instale el paquete gdb (en "
             "Debian o Ubuntu: sudo apt-get install gdb).\n";
      return 2;
    case RecordState::kTraceRefused:
      err << "practica: el sistema no deja que gdb siga el programa (ptrace no está permitido aquí).\n";
      return 2;
    case RecordState::kMachineProblem:
      err << "practica: un problema del ordenador, no de su programa, impide seguirlo:\n  " << recorded.problem
          << ".\n";
      return 2;
    case RecordState::kStopped:
      return 2;
  }
  return 2;
}
}  // namespace

std::string usage_listing() {
  std::string out(2, '\n');
  out += "          +++  Tizamar, curso de programación en C, del equipo Tizamar  +++\n";
  out += "          +++  Ediciones Tizamar, 1991  +++\n";
  out += "\n";
  out += "- Debe indicar una de estas órdenes de practica:\n\n";
  out += "  practica lista                 los ejercicios del curso, con ✓ los superados\n";
  out += "  practica ver <nombre>          el enunciado y dónde está su programa\n";
  out += "  practica editar <nombre>       abre su programa en el editor\n";
  out += "  practica editor                qué editor se abre y sus teclas\n";
  out += "  practica probar <nombre>       compila su programa y lo prueba\n";
  out += "  practica vigilar <nombre>      lo prueba cada vez que lo guarde\n";
  out += "  practica pista <nombre>        una pista más cada vez\n";
  out += "  practica solucion <nombre>     una solución\n";
  out += "  practica paso <nombre>         sigue su programa línea a línea\n";
  out += "  practica terminal              una línea de órdenes en su carpeta de trabajo\n";
  out += "  practica clase <carpeta>...    para el profesor: el progreso de cada alumno\n";
  return out;
}

namespace {

// The commands that take nothing after them, and those that take an exercise's name.
constexpr std::array<std::string_view, 3> kAlone{"lista", "terminal", "editor"};
constexpr std::array<std::string_view, 7> kWithName{"ver", "editar", "probar", "vigilar", "pista", "solucion", "paso"};

// What is wrong with words that run no command, said on the line above the listing.
std::string what_is_wrong(const std::vector<std::string>& words) {
  if (words.empty()) return "falta la orden";
  const std::string command = ascii::lowered(words[0]);
  if (std::find(kAlone.begin(), kAlone.end(), command) != kAlone.end())
    return "sobra «" + words[1] + "»: «" + words[0] + "» va sola";
  if (command == "clase") return "faltan las carpetas de los alumnos tras «" + words[0] + "»";
  if (std::find(kWithName.begin(), kWithName.end(), command) == kWithName.end())
    return "«" + words[0] + "» no es una orden de practica";
  if (words.size() == 1) return "falta el nombre del ejercicio tras «" + words[0] + "»";
  return "sobra «" + words[2] + "»: «" + words[0] + "» lleva solo el nombre del ejercicio";
}

}  // namespace

int run_command(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
  using Named = int (*)(const std::string&, std::ostream&, std::ostream&);
  static const std::array<std::pair<std::string_view, Named>, 6> kNamed{{
      {"ver", command_ver},
      {"editar", command_editar},
      {"probar", command_probar},
      {"vigilar", command_vigilar},
      {"pista", command_pista},
      {"solucion", command_solucion},
  }};
  // Asked for, the listing is the help, on standard output.
  if (words.size() == 1 && words[0] == "--help") {
    out << usage_listing() << std::flush;
    return 0;
  }
  if (words.size() == 1 && words[0] == "--version") {
    out << "practica " TIZAMAR_VERSION "\n" << std::flush;
    return 0;
  }
  if (!words.empty()) {
    const std::string command = ascii::lowered(words[0]);
    if (words.size() == 1 && command == "lista") return command_lista(out, err);
    if (words.size() == 1 && command == "terminal") return command_terminal(out, err);
    if (words.size() == 1 && command == "editor") return command_editor(out, err);
    if (words.size() >= 2 && command == "paso") return command_paso(words, out, err);
    if (words.size() >= 2 && command == "clase") return command_clase(words, out, err);
    if (words.size() == 2)
      for (const auto& [word, run] : kNamed)
        if (command == word) return run(words[1], out, err);
  }
  err << "practica: " << what_is_wrong(words) << ".\n" << usage_listing() << std::flush;
  return kUsageStatus;
}

}  // namespace practica
