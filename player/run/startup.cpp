// The main sequence of the player, the option word, console set-up and its undo.
#include "player/run/startup.hpp"

#include <new>

#include "platform/text/ascii.hpp"
#include "platform/text/cp437.hpp"
#include "player/interaction/errors.hpp"
#include "player/run/interpreter.hpp"
#include "player/run/load_lesson.hpp"
#include "player/state/player.hpp"
#include "player/screen/primitives.hpp"
#include "player/screen/title.hpp"

using namespace cp437::literals;

namespace player {

namespace {

constexpr std::string_view kUsage = "TIZAMAR [bcgdn-] [<fichero>]";

// Before the console is set up a failure is one line on the console and exit code 1.
enum class FailureOutput { kConsole, kError };

[[noreturn]] void StartupFail(const StartupHooks& hooks, std::string_view message,
                              FailureOutput output = FailureOutput::kConsole) {
  std::string text = "\n\r- ";
  text.append(message).append(" \n\r");
  if (output == FailureOutput::kError && hooks.write_error) hooks.write_error(text);
  else hooks.write_console(text);
  throw PlayerExit{1};
}

void write_version(const StartupHooks& hooks) {
  std::string text = "\r\n ";
  text.append("VORM 1.4.1 esp - 29 Aug 1990"_cp).append("\r\n ");
  text.append("Tizamar"_cp).append(" ").append("esp.1 - 28 Jan 1991"_cp).append("\r\n");
  hooks.write_console(text);
}

void write_help(const StartupHooks& hooks) {
  std::string text = "Empleo: ";
  text.append(kUsage).append("\n\n");
  text.append(
      "Reproduce una lección del curso (un fichero *.LEC). Sin nombre de fichero,\n"
      "la primera lección de la carpeta actual.\n"
      "\n"
      "La primera palabra lleva las opciones, letras en cualquier orden:\n"
      "  n  sin la presentación inicial\n"
      "  b  pantalla monocroma\n"
      "  c  pantalla en color\n"
      "  g  pantalla en color, como un tercer tipo de pantalla\n"
      "  d  cada escritura va al terminal en el acto, sin agruparlas\n"
      "  v  muestra la versión y termina\n"
      "  -  ninguna opción: sirve para dar solo el nombre del fichero\n"_cp);
  hooks.write_console(text);
}

}  // namespace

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
  for (char letter : {'b', 'c', 'g'})
    if (has(letter)) {
      o.display = letter;
      break;
    }
  return o;
}

void SetUpConsole(Player& p) {
  p.console.set_break_hook([&p] { BreakHandler(p); });
  save_video_state(p);
  enter_text_mode(p, p.scheme.mono);
  set_cursor_visible(p, false);
  p.console_set_up = true;
}

int PlayerMain(const std::vector<std::string>& words, const StartupHooks& hooks) {
  Services& services = hooks.services != nullptr ? *hooks.services : system_services();
  try {
    if (services.memory_kb() < 512) StartupFail(hooks, "No hay suficiente memoria instalada"_cp);
    if (words.size() >= 3) StartupFail(hooks, std::string("Empleo: ").append(kUsage));
    if (words.size() == 1 && words[0] == "--help") {
      write_help(hooks);
      return 0;
    }
    const OptionWord options = read_option_word(words.empty() ? std::string_view{} : words[0]);
    if (options.version) {
      write_version(hooks);
      return 0;
    }
    std::string lesson_name;
    if (words.size() == 2) {
      lesson_name = words[1];
    } else if (auto found = hooks.find_lesson()) {
      lesson_name = *found;
    } else {
      StartupFail(hooks,
                  "No encuentro los datos en el disco actual.\r\n  Compruebe atentamente las instrucciones de carga."_cp);
    }

    std::string error;
    platform::Host* host = hooks.open_display(error);
    // The terminal explains itself in CP437.
    if (host == nullptr) StartupFail(hooks, error, FailureOutput::kError);

    platform::Console console(*host);
    Player p(console, services);
    // The display kind: what the display can show, unless the option word says otherwise.
    const char letter = options.display != 0 ? options.display : host->has_colour() ? 'c' : 'b';
    p.scheme.mode_letter = letter;
    p.scheme.mono = letter == 'b';
    p.options.show_title = !options.no_title;
    p.options.bios_output = options.bios_output;
    if (options.bios_output) console.set_output_path(platform::OutputPath::kBios);
    try {
      SetUpConsole(p);
      if (p.options.show_title) show_title_sequence(p);
      set_up_main_screen(p, letter);
      LoadLesson(p, lesson_name);
      flush_keys(p);
      RunScript(p);
      LeavePlayer(p, 0);
    } catch (const std::bad_alloc&) {
      StatusError(p, "No hay suficiente memoria"_cp);
    } catch (const LessonFault& fault) {
      ReportFault(p, fault);
    }
  } catch (const PlayerExit& e) {
    return e.code;
  }
}

}  // namespace player
