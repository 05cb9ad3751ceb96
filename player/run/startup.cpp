// The main sequence of the player, the option word, console set-up and its undo.
#include "player/run/startup.hpp"

#include <new>

#include "platform/system/environment.hpp"
#include "platform/system/files.hpp"
#include "platform/system/process.hpp"
#include "platform/text/ascii.hpp"
#include "platform/text/cp437.hpp"
#include "player/interaction/errors.hpp"
#include "player/interaction/bookmark.hpp"
#include "player/interaction/notebox.hpp"
#include "player/interaction/programs.hpp"
#include "player/run/authors_options.hpp"
#include "player/run/from_label.hpp"
#include "player/run/replay.hpp"
#include "player/run/lesson_checker.hpp"
#include "player/run/interpreter.hpp"
#include "player/run/load_lesson.hpp"
#include "player/state/player.hpp"
#include "player/screen/primitives.hpp"
#include "player/screen/main_screen.hpp"
#include "player/screen/title.hpp"

using namespace cp437::literals;

#ifndef TIZAMAR_VERSION
// Turns the command words into one run of the player and an exit code. Work that needs no display
// comes first: the memory test, the authors' check, version, help, the option word and the search
// for a lesson. Then a display is opened, or a replay host takes its place, and the console, the
// lesson and the script follow in that order. Functions further down leave by throwing PlayerExit,
// which PlayerMain catches and turns into its return value.
#define TIZAMAR_VERSION ""
#endif
#ifndef TIZAMAR_COURSE_DIR
#define TIZAMAR_COURSE_DIR ""
#endif
#ifndef TIZAMAR_COURSE_FROM_BIN
#define TIZAMAR_COURSE_FROM_BIN ""
#endif
#ifndef TIZAMAR_BUILD_BIN_DIR
#define TIZAMAR_BUILD_BIN_DIR ""
#endif
#ifndef TIZAMAR_SOURCE_COURSE_DIR
#define TIZAMAR_SOURCE_COURSE_DIR ""
#endif

namespace player {

namespace {

constexpr std::string_view kUsage = "TIZAMAR [bcgdn-] [<fichero>]";

// Before the console is set up a failure is one line on the console and exit code 1.
[[noreturn]] void startup_fail(const StartupHooks& hooks, std::string_view message) {
  std::string text = "\n\r- ";
  text.append(message).append(" \n\r");
  hooks.write_console(text);
  throw PlayerExit{1};
}

// The version block, its lines ended by `line_end`.
std::string version_block(std::string_view line_end) {
  std::string text(line_end);
  text.append(" ").append("VORM 1.4.1 esp - 29 Aug 1990"_cp).append(line_end).append(" ");
  text.append("Tizamar"_cp).append(" ").append("esp.1 - 28 Jan 1991"_cp).append(line_end);
  return text;
}

void write_version(const StartupHooks& hooks) { hooks.write_console(version_block("\r\n")); }

void write_help(const StartupHooks& hooks) {
  std::string text = "Empleo: ";
  text.append(kUsage).append("\n\n");
  text.append(
      "Reproduce una lección del curso (un fichero *.LEC). Sin nombre de fichero,\n"
      "la primera lección de la carpeta actual o, si no hay ninguna, el curso\n"
      "instalado.\n"
      "\n"
      "La primera palabra lleva las opciones, letras en cualquier orden:\n"
      "  n  sin la presentación inicial\n"
      "  b  pantalla monocroma\n"
      "  c  pantalla en color\n"
      "  g  pantalla en color, como un tercer tipo de pantalla\n"
      "  d  cada escritura va al terminal en el acto, sin agruparlas\n"
      "  v  muestra la versión y termina\n"
      "  -  ninguna opción: sirve para dar solo el nombre del fichero\n"
      "\n"
      "Ctrl-Q, en cualquier pantalla, termina la sesión del curso: todos los\n"
      "reproductores, también los de las lecciones empezadas desde otra (el\n"
      "primero sale con 0, los demás con 75).\n"
      "\n"
      "Para quien escribe lecciones:\n"
      "  tizamar --check FICHERO...     revisa las lecciones sin jugarlas\n"
      "  tizamar --from ETIQUETA [opciones] [fichero]\n"
      "                                 juega la lección desde la etiqueta\n"
      "  tizamar --replay TECLAS [--attributes] [opciones] [fichero]\n"
      "                                 juega la lección sin terminal con las teclas\n"
      "                                 del fichero y escribe cada pantalla\n"
      "  tizamar --linear [opciones] [fichero]\n"
      "                                 la lección en líneas de texto, para un lector\n"
      "                                 de pantalla o una línea braille\n"
      "  tizamar -h, --help             esta ayuda\n"
      "  tizamar --version              la versión\n"
      "\n"
      "Más en man tizamar y man tizamar-lec.\n"_cp);
  hooks.write_console(text);
}

}  // namespace

std::string course_dir() {
  const std::string own = platform::own_dir();
  std::vector<std::string> places;
  if (!own.empty() && std::string_view(TIZAMAR_COURSE_FROM_BIN).size() > 0)
    places.push_back(platform::join_path(own, TIZAMAR_COURSE_FROM_BIN));
  // An exact string comparison: the source tree's folder becomes a candidate when the player runs
  // from that very build folder, not when the same path is spelt another way.
  if (!own.empty() && std::string_view(TIZAMAR_BUILD_BIN_DIR) == own) places.emplace_back(TIZAMAR_SOURCE_COURSE_DIR);
  places.emplace_back(TIZAMAR_COURSE_DIR);
  // The order of the list is the order of preference. A place left empty is passed over before the
  // search, and a folder without a lesson does not stop the ones after it.
  for (const std::string& place : places)
    if (!place.empty() && platform::find_first_lec(place)) return place;
  return {};
}

// A lesson found in `current` comes back without that folder, so `current` has to be the working
// folder, as it is when main passes ".". The course's lesson gets its folder joined on.
std::optional<std::string> default_lesson(const std::string& current, const std::string& course) {
  if (auto here = platform::find_first_lec(current)) return here;
  if (course.empty()) return std::nullopt;
  if (auto there = platform::find_first_lec(course)) return platform::join_path(course, *there);
  return std::nullopt;
}

std::string find_named_lesson(const std::string& name, const std::optional<std::string>& lesson_dir) {
  std::vector<std::string> dirs;
  // An unset and an empty folder are treated alike: neither adds a place to search.
  if (lesson_dir && !lesson_dir->empty()) dirs.push_back(*lesson_dir);
  return platform::locate_named_file(name, dirs);
}

// Letters count anywhere in the word, in either case, and unknown ones are ignored. A file name
// given as the first word is therefore read as options too: "demo.lec" sets bios_output by its d
// and display 'c' by its c.
OptionWord read_option_word(std::string_view word) {
  auto has = [&](char letter) {
    for (char c : word)
      if (ascii::to_lower(c) == letter) return true;
    return false;
  };
  OptionWord o;
  o.version = has('v');
  o.bios_output = has('d');
  o.no_title = has('n');
  // The order here decides, not the order typed: "gc" gives 'c', and "GBN" gives 'b' together with
  // no_title.
  for (char letter : {'b', 'c', 'g'})
    if (has(letter)) {
      o.display = letter;
      break;
    }
  return o;
}

// Ctrl-Q, then S: every player of the course ends, the first with 0, the nested
// ones with the status their parents pass on.
void end_session_on_request(Player& p) {
  if (!ask_end_session(p)) return;
  leave_player(p, p.depth == 0 ? 0 : platform::kEndSessionStatus);
}

void set_up_console(Player& p) {
  p.console.set_break_hook([&p] { break_handler(p); });
  p.console.set_quit_hook([&p] { end_session_on_request(p); });
  save_video_state(p);
  enter_text_mode(p, p.scheme.mono);
  set_cursor_visible(p, false);
  p.console_set_up = true;
}

int player_main(const std::vector<std::string>& command_words, const StartupHooks& hooks) {
  Services& system = hooks.services != nullptr ? *hooks.services : system_services();
  std::vector<std::string> words = command_words;
  bool replaying = false;
  try {
    if (system.memory_kb() < 512) startup_fail(hooks, "No hay suficiente memoria instalada"_cp);
    if (!words.empty() && words[0] == "--check") {
      if (words.size() == 1) {
        hooks.write_err("Empleo: tizamar --check FICHERO...\n");
        return 2;
      }
      return check_files(std::vector<std::string>(words.begin() + 1, words.end()), hooks.write_out, hooks.write_err);
    }
    // The program and its version first, as other programs' --version, then the version
    // block: plain line ends, for a shell or a file to read.
    if (words.size() == 1 && words[0] == "--version") {
      hooks.write_out(std::string("tizamar " TIZAMAR_VERSION "\n").append(cp437::to_utf8_stream(version_block("\n"))));
      return 0;
    }
    // -h alone is the help too: h is no option letter, so nothing else is lost.
    if (words.size() == 1 && (words[0] == "--help" || words[0] == "-h")) {
      write_help(hooks);
      return 0;
    }
    AuthorsOptions authors;
    if (std::string error; !take_authors_options(words, authors, error)) {
      hooks.write_err("tizamar: " + error + "\n");
      return 2;
    }
    if (words.size() >= 3) startup_fail(hooks, std::string("Empleo: ").append(kUsage));
    const OptionWord options = read_option_word(words.empty() ? std::string_view{} : words[0]);
    if (options.version) {
      write_version(hooks);
      return 0;
    }
    // A replay plays on a display of its own, with a machine that runs nothing.
    std::optional<platform::MemoryHost> replay_host;
    std::optional<ReplayRecord> replay_record;
    std::optional<ReplayServices> replay_services;
    if (authors.replay_keys) {
      const platform::FileRead read = platform::read_file(*authors.replay_keys);
      std::vector<ReplayKey> keys;
      std::string error;
      if (read.status != platform::ReadStatus::kOk) {
        hooks.write_err("tizamar: no puedo leer el fichero de teclas " + *authors.replay_keys + "\n");
        return 2;
      }
      if (!read_replay_keys(read.bytes, keys, error)) {
        hooks.write_err("tizamar: " + *authors.replay_keys + ": " + error + "\n");
        return 2;
      }
      // Sounds take no time and make no noise, as pauses do.
      replay_host.emplace(platform::SoundMode::kSilent);
      replay_record.emplace(authors.attributes, hooks.write_out);
      set_up_replay(*replay_host, std::move(keys), *replay_record);
      replay_services.emplace(*replay_record);
      replaying = true;
    }
    std::string lesson_name;
    if (words.size() == 2) {
      lesson_name = find_named_lesson(words[1], platform::get_env("TIZAMAR_LESSON_DIR"));
    } else if (auto found = hooks.find_lesson()) {
      lesson_name = *found;
    } else {
      startup_fail(hooks,
                  "No encuentro los datos en el disco actual.\r\n  Compruebe atentamente las instrucciones de carga."_cp);
    }

    Services& services = replay_services ? static_cast<Services&>(*replay_services) : system;

    // A linear session (not a replay, which writes screens): a display that shows
    // nothing and a voice; the programs it starts are linear too.
    StartupHooks::LinearDisplay linear;
    if (!replaying && hooks.open_linear && (authors.linear || platform::env_flag(kLinearVariable))) {
      linear = hooks.open_linear();
      platform::set_env(kLinearVariable, "1");
    }

    std::string error;
    platform::Host* host = replay_host ? &*replay_host : linear.host != nullptr ? linear.host : hooks.open_display(error);
    // The terminal explains itself in CP437; the explanation goes where it is seen although
    // the console is redirected, as a program's message, on a line of its own.
    if (host == nullptr) {
      hooks.write_err("tizamar: " + cp437::to_utf8_stream(error) + "\n");
      return 1;
    }

    platform::Console console(*host);
    Player p(console, services);
    // The display kind: what the display can show, unless the option word says otherwise.
    const char letter = options.display != 0 ? options.display : host->has_colour() ? 'c' : 'b';
    p.scheme.mode_letter = letter;
    p.scheme.mono = letter == 'b';
    p.linear = linear.voice;
    // A linear session skips the opening sequence, which is all pictures and pauses.
    p.options.show_title = !options.no_title && p.linear == nullptr;
    p.options.bios_output = options.bios_output;
    if (options.bios_output) console.set_output_path(platform::OutputPath::kBios);
    p.depth = player_depth(platform::get_env(kDepthVariable));
    try {
      set_up_console(p);
      // A lesson that starts itself would start players without end: the one past the
      // limit reports it over the main screen and ends before it plays anything.
      if (p.depth > kMaxPlayerDepth) {
        set_up_main_screen(p, letter);
        script_error(p, "Demasiadas lecciones una dentro de otra"_cp, cp437::file_text_to_cp437(lesson_name));
      }
      // The course's opening plays the first time only (its menu shows it again);
      // every other lesson's plays each time.
      const bool course = ascii::equal_ignoring_case(
          std::string_view(lesson_name).substr(lesson_name.rfind('/') == std::string::npos ? 0 : lesson_name.rfind('/') + 1),
          "CURSO.LEC");
      const bool opening_seen = course && services.read_workspace_file(kOpeningSeenFile).has_value();
      if (p.options.show_title && !opening_seen) show_title_sequence(p);
      if (p.options.show_title && course && !opening_seen) services.write_workspace_file(kOpeningSeenFile, "");
      set_up_main_screen(p, letter);
      load_lesson(p, lesson_name);
      if (authors.from_label) start_from_label(p, *authors.from_label);
      flush_keys(p);
      run_script(p);
      leave_player(p, 0);
    } catch (const std::bad_alloc&) {
      status_error(p, "No hay suficiente memoria"_cp);
    } catch (const LessonFault& fault) {
      report_fault(p, fault);
    }
  } catch (const PlayerExit& e) {
    return e.code;
  } catch (const platform::NoMoreKeys&) {
    if (!replaying) throw;  // a test's memory host, whose keys are the test's own
    return 3;               // a replay's keys ran out while the lesson waits
    return 3;
  }
}

}  // namespace player
