// The lesson checker: the player's own loader, operand readers, label table, markup walk and window sizing, run over every line.
#include "player/run/check.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <set>

#include "platform/system/files.hpp"
#include "platform/text/ascii.hpp"
#include "platform/text/cp437.hpp"
#include "player/interaction/going_back.hpp"
#include "player/run/commands.hpp"
#include "player/screen/scheme.hpp"
#include "player/screen/text.hpp"
#include "player/screen/windows.hpp"
#include "player/script/lesson_loader.hpp"
#include "player/script/operands.hpp"
#include "player/state/fault.hpp"
#include "player/state/lesson.hpp"
#include "player/state/trail.hpp"

namespace player {

namespace {

// Checks a lesson without playing it and gathers what it finds as diagnostics sorted by line and
// column. The loader first splits the bytes into stored lines; a table of those lines then turns a
// pointer into the text back into a file position, so it has to be complete before labels or
// commands are looked at. The lines are walked in file order, because the open windows, the lines
// that size them and the state of the last i are carried from one line to the next. Jumps are not
// followed. check_files repeats this for a list of files and reduces the outcome to an exit code.
constexpr int kHeaderWidth = 76;  // the header line, columns 3 to 78

std::string quoted(std::string_view cp437_text) { return "«" + cp437::to_utf8(cp437_text) + "»"; }

std::string trimmed_end(std::string_view s) {
  while (!s.empty() && ascii::is_space_or_tab(s.back())) s.remove_suffix(1);
  return std::string(s);
}

bool is_command_letter(char c) { return find_command(c) != nullptr; }

// Good for one run: finish() moves the findings out. It holds a view of the bytes, not a copy, so
// the caller's buffer has to outlive it.
class Checker {
 public:
  Checker(std::string_view bytes, const std::string& lesson_dir, const std::string& lesson_file)
      : bytes_(bytes), lesson_dir_(lesson_dir), lesson_file_(lesson_file) {}

  std::vector<Diagnostic> run() {
    // Works on the raw bytes and needs no line table, so its findings are reported even when the
    // loader gives up below.
    check_characters();
    std::vector<int> file_lines;
    // file_lines receives the file line number of each stored line, in the same order as the walk
    // below.
    if (!build_lesson_text(bytes_, lesson_, &file_lines)) {
      add(1, 1, Severity::kError, "Demasiadas etiquetas: una lección admite 1000 como mucho");
      return finish();
    }
    int base = 0;
    for (const char* s = lesson_.text(); s < lesson_.end(); NextLine(s, 1)) {
      const std::size_t i = lines_.size();
      const int file_line = file_lines[i];
      // Two stored lines with the same file line number are pieces of one long line. `base` adds
      // up the earlier pieces so that columns refer to the file: pieces of 239, 239 and 10
      // characters get bases 0, 239 and 478. The warning tests for equality with the limit, so it
      // comes once, at the second piece.
      if (i > 0 && lines_[i - 1].file_line == file_line) {
        base += static_cast<int>(std::strlen(lines_[i - 1].text));
        if (base == static_cast<int>(kMaxLineLength))
          add(file_line, 1, Severity::kWarning,
              "línea de más de 239 caracteres: el reproductor la parte, y el resto es una línea aparte");
      } else {
        base = 0;
      }
      index_of_[s] = i;
      lines_.push_back(Line{s, file_line, base});
    }
    // Labels are placed through index_of, so this has to wait until the loop above has recorded
    // the lines.
    check_labels();
    for (std::size_t i = 0; i < lines_.size(); ++i) check_line(i);
    return finish();
  }

 private:
  struct Line {
    // Points into lesson_'s text, as the pointers handed to at() must, since columns are pointer
    // differences.
    const char* text;
    int file_line;
    int base;  // characters of the file line before this stored piece
  };
  struct OpenWindow {
    int width;   // of the text area
    // An index into lines_, not a file line number; messages convert it through file_line.
    std::size_t line;
    // Positions from the first text column to mark 0, where answers are typed;
    // unknown after a > line sets it.
    std::optional<int> mark0 = 0;
  };

  void add(int line, int column, Severity severity, std::string message) {
    found_.push_back(Diagnostic{line, column, severity, std::move(message)});
  }
  // `where` must point into stored line i. The column counts from 1 in the file's line: an offset
  // of 4 in a piece whose base is 239 gives column 244.
  void at(std::size_t i, const char* where, Severity severity, std::string message) {
    const Line& l = lines_[i];
    add(l.file_line, l.base + static_cast<int>(where - l.text) + 1, severity, std::move(message));
  }
  std::vector<Diagnostic> finish() {
    // The checks report out of file order, for instance when a w line examines the lines after it.
    // A stable sort keeps findings at the same position in the order they were made.
    std::stable_sort(found_.begin(), found_.end(), [](const Diagnostic& a, const Diagnostic& b) {
      return a.line != b.line ? a.line < b.line : a.column < b.column;
    });
    return std::move(found_);
  }

  // Characters that code page 437 lacks come out as "?"; they are found in the
  // file's own UTF-8, which the loader has already turned into CP437.
  void check_characters() {
    // Nothing after the first 0x1A byte is examined; without one, find gives npos and substr takes
    // the whole text.
    std::string_view text = bytes_.substr(0, bytes_.find('\x1A'));
    // Plain ASCII has nothing to look for, and bytes that are not valid UTF-8 cannot be decoded
    // into characters here.
    if (!cp437::has_non_ascii(text) || !cp437::is_valid_utf8(text)) return;
    // The byte order mark is dropped so that the first visible character is column 1.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    int line = 1;
    int column = 1;
    for (std::size_t i = 0; i < text.size();) {
      const char c = text[i];
      if (c == '\n') {
        ++line;
        column = 1;
        ++i;
        continue;
      }
      // A carriage return takes no column.
      if (c == '\r') {
        ++i;
        continue;
      }
      const std::size_t start = i;
      // next_utf8 moves i past the whole character; `start` is kept so that the message can quote
      // its original bytes. A two-byte letter such as é therefore adds one to the column, not two.
      const long u = cp437::next_utf8(text, i);
      // A negative result from encode_char means the code page has no place for the character.
      // Values under 0x80 are not asked about.
      if (u >= 0x80 && cp437::encode_char(static_cast<char32_t>(u)) < 0) {
        char code[16];
        std::snprintf(code, sizeof code, "U+%04lX", static_cast<unsigned long>(u));
        add(line, column, Severity::kError,
            "carácter «" + std::string(text.substr(start, i - start)) + "» (" + code +
                ") que el código de página 437 no tiene: la pantalla mostraría «?»");
      }
      ++column;
    }
  }

  void check_labels() {
    // Maps each name, folded to capitals, to the stored line that first carried it, so "Fin" and
    // "FIN" count as the same label.
    std::map<std::string, std::size_t> first;
    for (const char* name : lesson_.labels) {
      std::string folded(name);
      for (char& c : folded) c = ascii::to_upper(c);
      const std::size_t i = index_of(name);
      // emplace leaves an existing entry alone, so a third duplicate is also told the line of the
      // first one, not of the second.
      auto [it, fresh] = first.emplace(folded, i);
      if (!fresh)
        at(i, name, Severity::kWarning,
           "la etiqueta " + quoted(name) + " ya está en la línea " + std::to_string(lines_[it->second].file_line) +
               ": x va siempre a la primera");
    }
  }

  // Finds the stored line that contains a pointer: upper_bound gives the first line that starts
  // after it, and the one before that holds it. With lines starting at offsets 0, 40 and 90, a
  // pointer at 55 finds 90 and steps back to 40. The pointer must not lie before the first line.
  std::size_t index_of(const char* inside) const {
    auto it = index_of_.upper_bound(inside);
    return std::prev(it)->second;
  }

  void check_line(std::size_t i) {
    const char* s = lines_[i].text;
    // SkipBlanks moves s on to the command letter as well as returning it, so the operand begins
    // one character later and s marks the letter in reports.
    const char letter = SkipBlanks(s);
    const char* operand = s + 1;
    if (!is_command_letter(letter)) {
      const char lower = ascii::to_lower(letter);
      std::string hint = "¿es texto sin la comilla («\"») del principio?";
      // The hint about capitals is added only when the small letter would have been a command.
      if (lower != letter && is_command_letter(lower))
        hint += " (las instrucciones distinguen mayúsculas: «" + std::string(1, letter) + "» no es «" +
                std::string(1, lower) + "»)";
      at(i, s, Severity::kError, "Instrucción no válida " + quoted(std::string_view(&letter, 1)) + ": " + hint);
      return;
    }
    switch (letter) {
      case '"':
        check_tabs(i, operand);
        check_markup(i, operand);
        check_width_in_window(i, operand);
        // Runs after the width check and records where this line leaves mark 0, which a later
        // answer line in the same window is measured from.
        follow_mark0(operand, false);
        break;
      case '>':
        check_tabs(i, operand);
        check_markup(i, operand);
        follow_mark0(operand, true);
        break;
      case '#': check_type(i, operand); break;
      case '/': check_slash(i, operand); break;
      case '-': check_run(i, s, operand); break;
      case 'a':
      case 'A': check_answer(i, operand); break;
      case 'm': parameters(i, s, read_menu_operand(operand)); break;
      case 'b': parameters(i, s, read_back_operand(operand)); break;
      case 'd': parameters(i, s, read_delay_operand(operand)); break;
      case 'g': parameters(i, s, read_goto_operand(operand)); break;
      case 's': parameters(i, s, read_sound_operand(operand)); break;
      case 'z': parameters(i, s, read_clear_operand(operand)); break;
      case 'h': check_highlight(i, s, operand); break;
      case 'l': check_listing(i, s, operand); break;
      case 'x': check_call(i, operand); break;
      case 'i': check_if(i, s); break;
      case 'e': check_else(i, s, operand); break;
      case 't': check_title(i, operand); break;
      case 'w': check_window(i, s, operand); break;
      case 'c':
        // A c with no window open in file order is passed over, because a jump may have brought
        // the learner here with one open.
        if (!windows_.empty()) windows_.pop_back();
        break;
      case 'n': windows_.clear(); break;
      default: break;
    }
  }

  // The shared end of the operand readers that need no further check: a failed read becomes one
  // error at the command letter, with the reader's own reason.
  void parameters(std::size_t i, const char* letter, const OperandRead& read) {
    if (!read.ok) at(i, letter, Severity::kError, "Parámetros incorrectos: " + read.why);
  }

  void check_tabs(std::size_t i, const char* text) {
    // Reports the first tab of the text and no more, so a line full of tabs gives one error.
    if (const char* tab = std::strchr(text, '\t'))
      at(i, tab, Severity::kError, "tabulador en el texto: la pantalla lo mostraría como «○»; use espacios");
  }

  // Lets the player's own markup walk split the line. The callback for shown characters does
  // nothing; the one for codes judges each code by read_letter_code. An unpaired slash makes the
  // walk throw, with `odd` set to the slash to report.
  void check_markup(std::size_t i, const char* text) {
    const char* odd = nullptr;
    try {
      walk_text_line(
          text, [](std::uint8_t, const char*) {},
          [&](const char* code) {
            // `code` points just after the opening slash, hence the code - 1 below, which lets the
            // message quote the code with both of its slashes.
            const char* close = std::strchr(code, '/');
            if (close == nullptr) return;  // an opening / without its closing one, reported below
            const LetterCode c = read_letter_code(code);
            const std::string written(code - 1, close + 1);
            if (c.fault == CodeFault::kUnknownLetter)
              at(i, code - 1, Severity::kError,
                 "Comando de impresión no válido " + quoted(written) +
                     ": los códigos son /h/ /n/ /f/ /cN/ /bN/ /rN/ y /N/; para escribir «/» use «//»");
            else if (c.fault == CodeFault::kBadNumber)
              at(i, code - 1, Severity::kError,
                 "Parámetros incorrectos en " + quoted(written) + ": " +
                     (c.letter == 'c'   ? "el color /c va de 0 a 15"
                      : c.letter == 'b' ? "el fondo /b va de 0 a 7"
                                        : "la marca /r va de 0 a 9"));
          },
          &odd);
    } catch (const LessonFault&) {
      at(i, odd, Severity::kError, "Número impar de '/': esta «/» no tiene pareja; para escribir «/» use «//»");
    }
  }

  // Gives the shown width of a text line, or nullopt when its slashes do not pair; callers then
  // skip their width tests instead of working with a meaningless number.
  static std::optional<int> measured(const char* text) {
    try {
      return measure_text_line(text);
    } catch (const LessonFault&) {
      return std::nullopt;  // reported on the line itself
    }
  }

  // A text line after the lines that sized its window, in the window the lines
  // above it opened: cut at the window's edge when it is wider.
  void check_width_in_window(std::size_t i, const char* text) {
    // Lines that sized a window are skipped, since check_window has already measured them, and
    // outside a window there is no edge to compare with.
    if (sized_.count(i) != 0 || windows_.empty()) return;
    const OpenWindow& w = windows_.back();
    // Text may take width - 1 positions. A window sized by a line of 20 has width 22, so a later
    // line of 21 fits and one of 22 is warned about.
    if (auto width = measured(text); width && *width > w.width - 1)
      at(i, text - 1, Severity::kWarning,
         "línea de " + std::to_string(*width) + " posiciones en la ventana de la línea " +
             std::to_string(lines_[w.line].file_line) + ", que muestra " + std::to_string(w.width - 1) +
             ": se cortaría en su borde");
  }

  // Where a text line written in the current window leaves mark 0, when it sets it.
  void follow_mark0(const char* text, bool continued) {
    if (windows_.empty()) return;
    OpenWindow& w = windows_.back();
    // Counts the shown characters met so far, so codes take no room: "Nombre: /r0/" puts the mark
    // at position 8. When a line has several /r0/ codes, the last one counts.
    int count = 0;
    std::optional<int> at;
    try {
      walk_text_line(
          text, [&](std::uint8_t, const char*) { ++count; },
          [&](const char* code) {
            const LetterCode c = read_letter_code(code);
            if (c.fault == CodeFault::kNone && c.letter == 'r' && c.number == 0) at = count;
          });
    } catch (const LessonFault&) {
      return;  // reported on the line itself
    }
    // A line that does not set mark 0 leaves the window's earlier one in force.
    if (!at) return;
    // The writer stops at the window's edge, and so does the cursor the mark is taken from.
    if (continued) w.mark0.reset();
    else w.mark0 = std::min(*at, w.width - 1);
  }

  void check_type(std::size_t i, const char* operand) {
    TypeDefinition written;
    WindowType stored;
    // `written` keeps the numbers as the lesson gave them, from which describe_type_fault explains
    // the refusal; the stored form is not used here.
    const TypeCheck check = read_type_definition(operand, false, written, stored);
    const char* message = nullptr;
    switch (check) {
      case TypeCheck::kOk: return;
      case TypeCheck::kBadParameters: message = "Parámetros incorrectos"; break;
      case TypeCheck::kBadTypeNumber: message = "Número de tipo de ventana no válido"; break;
      case TypeCheck::kBadColour: message = "Número de color no válido"; break;
      case TypeCheck::kBadBackground: message = "Número de fondo no válido"; break;
    }
    at(i, operand - 1, Severity::kError, std::string(message) + ": " + describe_type_fault(written, check));
  }

  void check_slash(std::size_t i, const char* operand) {
    const SlashOperand slash = read_slash_operand(operand);
    if (!slash.ok) {
      at(i, operand - 1, Severity::kError, "Subcomando no válido: " + slash.why);
      return;
    }
    // Of the subcommands, a title is the one whose text is searched for tabs.
    if (slash.kind == SlashOperand::Kind::kTitle) check_tabs(i, slash.title);
  }

  // Compares the bare program name: folder or drive and a closing .EXE or .COM are cut off and
  // case is ignored, so "C:\CURSO\Tizamar.exe" is taken as the player.
  bool is_player(std::string_view program) const {
    const std::size_t folder_end = program.find_last_of("/\\:");
    // Cuts after the last slash, backslash or colon; with none of them the whole word is the name.
    std::string name(program.substr(folder_end == std::string::npos ? 0 : folder_end + 1));
    for (const char* extension : {".EXE", ".COM"})
      if (name.size() > 4 && ascii::equal_ignoring_case(std::string_view(name).substr(name.size() - 4), extension))
        name.resize(name.size() - 4);
    return ascii::equal_ignoring_case(name, "TIZAMAR");
  }

  // The run command of a - line or of an l line (`text`), its faults shown at `where`.
  void check_run(std::size_t i, const char* where, const char* text) {
    const RunOperand run = read_run_operand(text);
    if (!run.ok) {
      at(i, where, Severity::kError, "Parámetros incorrectos: " + run.why);
      return;
    }
    // Programs along PATH are not looked for; a lesson that a second player plays is.
    if (!is_player(run.words.front())) return;
    // The program itself is the first word, so three words are the most that leave room for the
    // options and the lesson. Four words would hand the player three, which is the number the
    // message gives.
    if (run.words.size() > 3) {
      at(i, where, Severity::kError,
         "el reproductor recibiría " + std::to_string(run.words.size() - 1) +
             " palabras y admite dos como mucho (las opciones y la lección)");
      return;
    }
    // The lesson is looked for in the third word; a shorter command names none there.
    if (run.words.size() < 3) return;
    const std::string name(run.words[2]);
    // The stored text is CP437, while the file search takes UTF-8, so the name is converted first.
    // The result is also what the comparison with this lesson's own file uses, and that comparison
    // is left out when no file was given.
    const std::optional<std::string> found = platform::find_named_file(cp437::to_utf8(name), {lesson_dir_});
    if (!found)
      at(i, run.words[2].data(), Severity::kWarning,
         "no encuentro la lección " + quoted(name) + " ni desde la carpeta actual ni desde la de la lección");
    else if (!lesson_file_.empty() && platform::same_file(*found, lesson_file_))
      at(i, run.words[2].data(), Severity::kWarning,
         "la lección " + quoted(name) + " es esta misma: si siempre se llega aquí, cada reproductor empieza otro, " +
             "y pasados 16 por debajo del primero se para con «Demasiadas lecciones una dentro de otra»");
  }

  void check_answer(std::size_t i, const char* operand) {
    const AnswerOperand answer = read_answer_operand(operand);
    if (!answer.ok) {
      at(i, operand - 1, Severity::kError, "Parámetros incorrectos: " + answer.why);
      return;
    }
    check_tabs(i, operand);
    // The length is tested only when mark 0 is known: a > line that set it leaves the position
    // open.
    if (!windows_.empty() && windows_.back().mark0) {
      const OpenWindow& w = windows_.back();
      const int length = static_cast<int>(answer.expected.size());
      // In a window of width 22 with mark 0 at position 8, an answer of 13 characters just fits (8
      // + 13 = 21), and one of 14 is an error.
      if (*w.mark0 + length > w.width - 1)
        at(i, operand - 1, Severity::kError,
           "Respuesta demasiado larga para la ventana: la respuesta, de " + std::to_string(length) +
               " caracteres, empieza en la posición " + std::to_string(*w.mark0 + 1) +
               " de las " + std::to_string(w.width - 1) + " de la ventana de la línea " +
               std::to_string(lines_[w.line].file_line));
    }
    // The cast matters where char is signed: accented CP437 letters would be negative and pass the
    // test. The loop stops at the first such character, so an answer gets at most one of these
    // warnings.
    for (char c : answer.expected)
      if (static_cast<unsigned char>(c) > 126) {
        at(i, std::strchr(operand, c), Severity::kWarning,
           "la respuesta esperada lleva " + quoted(std::string_view(&c, 1)) +
               ", que no se puede teclear en la respuesta: solo se pasaría con →");
        break;
      }
  }

  void check_highlight(std::size_t i, const char* letter, const char* operand) {
    const HighlightOperand h = read_highlight_operand(operand);
    parameters(i, letter, h);
    // A mode that reads as a number but is neither 0 nor 1 is a warning; an operand that cannot be
    // read has already been reported as an error by the call above.
    if (h.ok && h.mode != 0 && h.mode != 1)
      at(i, letter, Severity::kWarning, "Parámetros incorrectos: el modo de h es 1 (resaltar) o 0 (normal)");
  }

  void check_listing(std::size_t i, const char* letter, const char* operand) {
    const ListingOperand l = read_listing_operand(operand);
    if (!l.ok) {
      at(i, letter, Severity::kError,
         std::string(l.bad_type ? "Número de tipo de ventana no válido: " : "Parámetros incorrectos: ") + l.why);
      return;
    }
    // The listing's name is converted to UTF-8 for the search, then found again in the operand so
    // that the warning points at the name rather than at the l.
    if (!platform::find_named_file(cp437::to_utf8(l.name), {lesson_dir_}))
      at(i, std::strstr(operand, l.name.c_str()), Severity::kWarning,
         "no encuentro el listado " + quoted(l.name) + " ni desde la carpeta actual ni desde la de la lección");
    // The program the R key runs, as the viewer runs it.
    if (*l.program != '\0') {
      // A separate pointer steps over the blanks, so that faults are shown at the program's first
      // letter while check_run still reads the text as written.
      const char* program = l.program;
      SkipBlanks(program);
      check_run(i, program, l.program);
    }
  }

  // Leading blanks of the name are skipped before the lookup but trailing ones are kept, because
  // they count. When the lookup fails, a second search ignores trailing blanks on both sides, so
  // that a call to "fin " can be told about a label "fin".
  void check_call(std::size_t i, const char* operand) {
    const char* name = operand;
    SkipBlanks(name);
    if (lesson_.find_label(name) != nullptr) return;
    std::string hint;
    for (const char* label : lesson_.labels)
      if (texts_match(trimmed_end(label), trimmed_end(name))) {
        hint = " (la de la línea " + std::to_string(lines_[index_of(label)].file_line) +
               " difiere en los blancos del final, que cuentan)";
        break;
      }
    at(i, name, Severity::kError, "Etiqueta no encontrada: " + quoted(name) + hint);
  }

  // The line of the end line (an e alone) at or after stored line `from`, or nullopt.
  std::optional<std::size_t> end_line_from(std::size_t from) const {
    // A non-null rest marks an e line, and an empty rest an e alone. Starting past the last line
    // is allowed and gives nullopt.
    for (std::size_t j = from; j < lines_.size(); ++j)
      if (const char* rest = e_line_text(lines_[j].text); rest != nullptr && *rest == '\0') return j;
    return std::nullopt;
  }

  void check_if(std::size_t i, const char* letter) {
    const std::optional<std::size_t> end = end_line_from(i + 1);
    // Set afresh at each i line, so that check_else does not report the same missing end a second
    // time.
    unended_if_ = !end;
    if (!end) {
      at(i, letter, Severity::kError,
         "If no terminado: falta una «e» sola después; si la respuesta no coincide, la lección se pararía aquí");
      return;
    }
    for (std::size_t j = i + 1; j < *end; ++j) {
      const char* s = lines_[j].text;
      if (SkipBlanks(s) == 'i') {
        at(j, s, Severity::kWarning,
           "«i» dentro del bloque de la «i» de la línea " + std::to_string(lines_[i].file_line) +
               ": los bloques no se anidan, y la primera «e» sola cierra los dos");
        break;
      }
    }
  }

  void check_else(std::size_t i, const char* letter, const char* operand) {
    // An e alone is what end_line_from looks for, so there is nothing to check on it.
    if (*operand == '\0') return;  // an end line
    const char* text = operand;
    // Blanks alone after the e are told apart from a branch with text, since end_line_from does
    // not accept such a line as an end.
    if (SkipBlanks(text) == '\0') {
      at(i, letter, Severity::kWarning,
         "«e» seguida de blancos: cierra el bloque cuando se llega a ella, pero al buscar el final del bloque "
         "no cuenta como «e» sola; quite los blancos");
      return;
    }
    // The branch needs a lone e somewhere below it. When the i before it already lacked one, that
    // error covers this line too.
    if (!unended_if_ && !end_line_from(i + 1))
      at(i, letter, Severity::kError,
         "If no terminado: tras esta rama falta una «e» sola que cierre el bloque");
  }

  void check_title(std::size_t i, const char* operand) {
    check_tabs(i, operand);
    const char* text = operand;
    SkipBlanks(text);
    // One stored byte is one CP437 character, so strlen is the title's width on the screen. Blanks
    // at its start have been skipped and do not count.
    if (std::strlen(text) > static_cast<std::size_t>(kHeaderWidth))
      at(i, text, Severity::kWarning,
         "título de " + std::to_string(std::strlen(text)) + " caracteres: la línea de título muestra " +
             std::to_string(kHeaderWidth));
  }

  // Works out the window's size from the lines that follow it, tests it against the limits of the
  // window and the screen, and then opens it for the lines below. The same lines are visited again
  // by the main walk, which checks their markup and tabs.
  void check_window(std::size_t i, const char* letter, const char* operand) {
    const WindowOperand w = read_window_operand(operand);
    if (!w.ok) {
      at(i, letter, Severity::kError, "Parámetros incorrectos: " + w.why);
      return;
    }
    // The lines that size the window, as the w command reads them.
    int width = 0;
    int rows = 0;
    std::vector<std::pair<std::size_t, const char*>> titles;
    // The run of sizing lines ends at the first line that is neither text nor a slash line;
    // anything after it meets a window of fixed size.
    for (std::size_t j = i + 1; j < lines_.size(); ++j) {
      const char* s = lines_[j].text;
      const char l = SkipBlanks(s);
      if (l == '"') {
        // Remembered so that check_width_in_window leaves this line out when the main walk reaches
        // it.
        sized_.insert(j);
        ++rows;
        // A text line with unpaired slashes still takes a row, but adds nothing to the width.
        if (auto m = measured(s + 1)) {
          width = std::max(width, *m);
          if (*m > kMaxWindowWidth - 2)
            at(j, s, Severity::kWarning,
               "línea de " + std::to_string(*m) + " posiciones: una ventana muestra " +
                   std::to_string(kMaxWindowWidth - 2) + " como mucho; se cortaría en su borde");
        }
      } else if (l == '/') {
        // A slash line is read twice: here for the rows it reserves, and below for a frame title.
        const ReservedRows reserved = read_reserved_rows(s + 1);
        if (!reserved.ok) at(j, s, Severity::kError, "Parámetros incorrectos: " + reserved.why);
        rows += reserved.rows;
        const SlashOperand slash = read_slash_operand(s + 1);
        // Titles are kept until the loop ends, because a later text line can still widen the
        // window.
        if (slash.ok && slash.kind == SlashOperand::Kind::kTitle) titles.emplace_back(j, slash.title);
      } else {
        break;
      }
    }
    // Two positions more than the widest line: a line of 20 gives 22, and a window with no
    // measurable text gives 2. The upper limit is why over-wide lines were warned about above.
    const int text_width = std::clamp(width + 2, 1, kMaxWindowWidth);
    if (rows > kMaxWindowRows)
      at(i, letter, Severity::kWarning,
         "la ventana pide " + std::to_string(rows) + " filas y muestra " + std::to_string(kMaxWindowRows) +
             ": el texto de más desplazaría hacia arriba las primeras líneas");
    for (const auto& [j, title] : titles)
      if (static_cast<int>(std::strlen(title)) > text_width - 2)
        at(j, title, Severity::kWarning,
           "título de " + std::to_string(std::strlen(title)) + " caracteres en un marco que muestra " +
               std::to_string(text_width - 2) + ": se cortaría");
    // Only an absolute position can be tested from the operands. The margins of 4 columns and 6
    // rows are added to the text area: width 22 at h 54 reaches 80 and fits, at h 55 it does not;
    // 10 rows fit up to v 9.
    if (w.absolute) {
      // A window without rows still counts as one row high.
      const int text_rows = std::clamp(rows, 1, kMaxWindowRows);
      if (text_width + w.h + 4 > 80 || text_rows + w.v + 6 > 25)
        at(i, letter, Severity::kWarning, "la ventana, con su sombra, se sale de la pantalla en esa posición");
    }
    // Counts every valid w line and does not go down at c or n, unlike windows_. The equality test
    // gives a single warning, at the first window past the limit.
    ++windows_opened_;
    if (windows_opened_ == kMaxTrail + 1)
      at(i, letter, Severity::kWarning,
         "más de 1000 ventanas en la lección: sin volver atrás, el trail stack se llenaría");
    // Opened after its own checks, so that the lines that follow are measured against it and a
    // later c closes it.
    windows_.push_back(OpenWindow{text_width, i});
    // Tests for the exact size, so windows opened on top of this one add no warnings until closing
    // and reopening reaches the same depth again.
    if (windows_.size() == static_cast<std::size_t>(kMaxWindows) + 1)
      at(i, letter, Severity::kWarning,
         "esta sería la ventana 31 abierta a la vez (sin «c» ni «n» entre medias): «Demasiadas ventanas abiertas»");
  }

  std::string_view bytes_;
  std::string lesson_dir_;
  std::string lesson_file_;
  // Owns the text that lines_, index_of_ and the label names point into, so it must not be rebuilt
  // once they are filled.
  Lesson lesson_;
  std::vector<Line> lines_;
  // Keyed by the start of each stored line; the ordering of the pointers is what index_of relies
  // on.
  std::map<const char*, std::size_t> index_of_;
  std::set<std::size_t> sized_;  // text lines that size the window of a w line
  std::vector<OpenWindow> windows_;    // the windows open at this line, in file order
  int windows_opened_ = 0;
  bool unended_if_ = false;  // the last i line has no end line after it (reported there)
  std::vector<Diagnostic> found_;
};

}  // namespace

// `lesson_dir` is the extra place where listings and nested lessons are searched for. An empty
// `lesson_file` turns off the warning about a lesson that starts itself.
std::vector<Diagnostic> check_lesson(std::string_view bytes, const std::string& lesson_dir,
                                     const std::string& lesson_file) {
  return Checker(bytes, lesson_dir, lesson_file).run();
}

std::string format_diagnostic(const std::string& file, const Diagnostic& d) {
  return file + ":" + std::to_string(d.line) + ":" + std::to_string(d.column) + ": " +
         (d.severity == Severity::kError ? "error" : "aviso") + ": " + d.message + "\n";
}

// Returns 0 when there are no errors, 1 when a lesson has an error and 2 when a file cannot be
// read; warnings do not change it. The highest of these wins over the whole list.
int check_files(const std::vector<std::string>& files, const TextOut& out, const TextOut& err) {
  int code = 0;
  for (const std::string& file : files) {
    const platform::FileRead read = platform::read_file(file);
    if (read.status != platform::ReadStatus::kOk) {
      err("tizamar: no puedo leer el fichero " + file + "\n");
      code = 2;
      // An unreadable file does not stop the run; the remaining ones are still checked.
      continue;
    }
    // The located path gives the lesson's folder and identifies the file itself, while the
    // messages keep the name as it was typed.
    const std::string path = platform::locate_named_file(file, {});
    for (const Diagnostic& d : check_lesson(read.bytes, platform::absolute_folder_of(path), path)) {
      out(format_diagnostic(file, d));
      // Raising the code only from 0 keeps an earlier 2 from being lowered to 1.
      if (d.severity == Severity::kError && code == 0) code = 1;
    }
  }
  return code;
}

}  // namespace player
