// The lesson checker: each author's mistake gives its FICHERO:LÍNEA:COLUMNA diagnostic, and the player stops where the checker says it would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/run/lesson_checker.hpp"
#include "player/run/startup.hpp"
#include "support/headless_player.hpp"
#include "support/scratch_dir.hpp"

using player::Diagnostic;
using player::Severity;
using testing_support::HeadlessPlayer;
using testing_support::RunEnd;
using testing_support::ScopedCwd;
using testing_support::ScratchDir;

namespace {

// Adds no line feed of its own; the line must bring it.
std::string repeated(const std::string& line, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += line;
  return s;
}

// "LÍNEA:COLUMNA: error: mensaje" of every diagnostic, one a line.
std::string listed(const std::vector<Diagnostic>& found) {
  std::string s;
  for (const Diagnostic& d : found) {
    // The formatted text ends in its own line feed, so the list needs no separator and the number
    // of line feeds is the number of diagnostics.
    std::string line = player::format_diagnostic("", d);
    s += line.substr(1);  // without the empty file name's colon
  }
  return s;
}

// Each row serves two tests: one compares what the checker finds, the other plays the same lesson
// and compares what the player reports. A new row must satisfy both.
struct Mistake {
  const char* what;
  std::string lesson;     // UTF-8, as an author writes it
  // Only the start is compared, so a row may leave off the end of a long message. Warnings, with
  // "aviso" in place of "error", go here in the same form.
  std::string expected;   // the start of the only diagnostic: "LÍNEA:COLUMNA: error: …"
  // Looked for anywhere in the report, so a fragment is enough. Keep it empty for a lesson the
  // player plays on through, even where the checker calls it an error, as with the characters the
  // code page lacks.
  const char* player_stops_with;  // what the player's report says when it plays the lesson; "" when it goes on
};

// Built once, on the first call, and shared by both tests. A row's lesson must hold exactly one
// mistake, since a second diagnostic fails the test; that is why many rows open a proper window
// before the faulty line. Lines and columns count from 1 and the opening quote is column 1: in "10
// €" the euro sign is the fifth character, hence 1:5.
const std::vector<Mistake>& mistakes() {
  static const std::vector<Mistake> table = {
      {"a typo'd command letter", "w 1 h3 v3 t1\n\"Hola\nHola de nuevo\n",
       "3:1: error: Instrucción no válida «H»: ¿es texto sin la comilla", "Instrucción no válida"},
      {"an indented typo", "  q\n", "1:3: error: Instrucción no válida «q»", "Instrucción no válida"},
      {"an E for an e", "i 1\nE\ne\n", "2:1: error: Instrucción no válida «E»: ¿es texto sin la comilla («\"») del principio? "
       "(las instrucciones distinguen mayúsculas: «E» no es «e»)", ""},
      {"v out of range", "w 1 h3 v9 t4\n\"x\n", "1:1: error: Parámetros incorrectos: v debe ir de 1 a 5", "Parámetros incorrectos"},
      {"h out of range, absolute", "w 1 a h80 v4 t1\n\"x\n", "1:1: error: Parámetros incorrectos: en la forma absoluta, h debe ir de 1 a 75",
       "Parámetros incorrectos"},
      {"a window type out of range", "w 1 h3 v3 t31\n\"x\n", "1:1: error: Parámetros incorrectos: el tipo de ventana t debe ir de 1 a 30",
       "Parámetros incorrectos"},
      {"a w without its numbers", "w 1\n", "1:1: error: Parámetros incorrectos: se espera «w N hH vV tT»", "Parámetros incorrectos"},
      {"a missing label", "x final\n", "1:3: error: Etiqueta no encontrada: «final»", "Etiqueta no encontrada: final"},
      {"a label with a trailing blank", "x intro\n@intro \n", "1:3: error: Etiqueta no encontrada: «intro» (la de la línea 2 difiere en los blancos",
       "Etiqueta no encontrada: intro"},
      {"an i without its e", "i #z\n\"solo en b\n", "1:1: error: If no terminado: falta una «e» sola", "If no terminado"},
      {"an e branch after the end line", "i #c\n\"color\ne\ne #b\n\"mono\n", "4:1: error: If no terminado: tras esta rama", "If no terminado"},
      {"an e with trailing blanks", "i #z\n\"a\ne \n\"b\ne\n", "3:1: aviso: «e» seguida de blancos", ""},
      {"nested blocks", "i #c\ni 1\n\"a\ne\ne\n", "2:1: aviso: «i» dentro del bloque de la «i» de la línea 1", ""},
      {"a label twice", "@uno\n@otra\n@UNO\n", "3:2: aviso: la etiqueta «UNO» ya está en la línea 1", ""},
      {"a / that should be //", "w 1 h3 v3 t1\n\"y/o\n", "2:3: error: Número impar de '/'", "Número impar de '/'"},
      {"an unknown markup code", "w 1 h3 v3 t1\n\"a /q/ b\n", "2:4: error: Comando de impresión no válido «/q/»",
       "Comando de impresión no válido"},
      {"a colour code out of range", "\"a /c16/ b\n", "1:4: error: Parámetros incorrectos en «/c16/»: el color /c va de 0 a 15",
       "Parámetros incorrectos"},
      {"a mark out of range", "\"/r10/\n", "1:2: error: Parámetros incorrectos en «/r10/»: la marca /r va de 0 a 9",
       "Parámetros incorrectos"},
      {"an accent code page 437 lacks", "w 1 h3 v3 t1\n\"ÁRBOL\n", "2:2: error: carácter «Á» (U+00C1) que el código de página 437 no tiene", ""},
      {"a euro sign", "\"10 €\n", "1:5: error: carácter «€» (U+20AC)", ""},
      {"curly quotes", "\"“x\n", "1:2: error: carácter «“» (U+201C)", ""},
      {"a dash", "\"a — b\n", "1:4: error: carácter «—» (U+2014)", ""},
      {"a tab in a text", "\"a\tb\n", "1:3: error: tabulador en el texto", ""},
      {"a line wider than any window", "w 1 h3 v3 t1\n\"" + std::string(75, 'x') + "\n",
       "2:1: aviso: línea de 75 posiciones: una ventana muestra 74 como mucho", ""},
      {"a later line wider than its window", "w 1 h3 v3 t1\n\"corta\nk\n\"una línea mucho más larga\n",
       "4:1: aviso: línea de 25 posiciones en la ventana de la línea 1, que muestra 6", ""},
      {"more rows than a window shows", "w 1 h3 v3 t1\n" + repeated("\"x\n", 17), "1:1: aviso: la ventana pide 17 filas y muestra 16", ""},
      {"reserved rows of 0", "w 1 h3 v3 t1\n/0\n", "2:1: error: Parámetros incorrectos: las filas reservadas", "Parámetros incorrectos"},
      {"a bad subcommand", "/x\n", "1:1: error: Subcomando no válido", "Subcomando no válido"},
      {"31 windows open", repeated("w 1 h3 v3 t1\n\"x\n", 31), "61:1: aviso: esta sería la ventana 31", "Demasiadas ventanas abiertas"},
      {"an absolute window off the screen", "w 1 a h60 v4 t1\n\"" + std::string(30, 'x') + "\n",
       "1:1: aviso: la ventana, con su sombra, se sale de la pantalla", ""},
      {"a bad colour", "# 2 f 14,1,0 t 32,4 n 15,1 h 1,7\n", "1:1: error: Número de color no válido: el color del título (t) debe ir de 0 a 31",
       "Número de color no válido"},
      {"a blank before a comma", "# 2 f 14 ,1,0 t 15,4 n 15,1 h 1,7\n", "1:1: error: Parámetros incorrectos: se espera «# T",
       "Parámetros incorrectos"},
      {"a listing that is not there", "l t1 FUENTES\\NADA.C\n", "1:6: aviso: no encuentro el listado «FUENTES\\NADA.C»",
       "No puedo leer el fichero FUENTES\\NADA.C"},
      {"a listing type out of range", "l t0 x.c\n", "1:1: error: Número de tipo de ventana no válido: el tipo de ventana t debe ir de 1 a 30",
       "Número de tipo de ventana no válido"},
      {"a bookmark of a label that is not there", "j nada|Lección 1|Nada\n", "1:1: error: Etiqueta no encontrada: «nada»", ""},
      {"a bookmark without its section's title", "@uno\nj uno|Lección 1\n", "2:1: error: Parámetros incorrectos: «j» se escribe",
       "Parámetros incorrectos"},
      {"a bookmark label with a blank", "@uno dos\nj uno dos|Lección 1|Uno\n", "2:1: error: Parámetros incorrectos: «j» se escribe",
       "Parámetros incorrectos"},
      {"a bookmark played with a bad option word", "j - x\n", "1:1: error: Parámetros incorrectos: «j» se escribe",
       "Parámetros incorrectos"},
      {"a bookmark asked for without an e", "j ?\n\"con marcador\n", "1:1: error: If no terminado: falta una «e» después",
       "If no terminado"},
      {"a branch on the ended session's status", "i 75\n\"nunca\ne\n", "1:3: aviso: el estado 75 es el de una sesión terminada",
       ""},
      {"a lesson a second player would not find", "- TIZAMAR n NOHAY.LEC\n", "1:13: aviso: no encuentro la lección «NOHAY.LEC»", ""},
      {"a second player given too many words", "- TIZAMAR n A.LEC B.LEC\n", "1:1: error: el reproductor recibiría 3 palabras", ""},
      {"a run without a program", "- /r\n", "1:1: error: Parámetros incorrectos: falta el nombre del programa", "Parámetros incorrectos"},
      {"an answer without its mode", "a printf\n", "1:1: error: Parámetros incorrectos: tras la letra va «:»", "Parámetros incorrectos"},
      {"an answer that cannot be typed", "a :año\n", "1:5: aviso: la respuesta esperada lleva «ñ»", ""},
      {"an answer wider than its field's window", "w 1 h3 v3 t1\n\"¿Qué función escribe? /r0/\nA :printf\n",
       "3:1: error: Respuesta demasiado larga para la ventana: la respuesta, de 6 caracteres, empieza en la posición 23 de las 23",
       "Respuesta demasiado larga para la ventana"},
      {"a menu without d", "m 3 s1\n", "1:1: error: Parámetros incorrectos: se espera «m N sS dD»", "Parámetros incorrectos"},
      {"a go-back to nowhere", "b x\n", "1:1: error: Parámetros incorrectos: tras «b» va k", "Parámetros incorrectos"},
      {"a delay without its time", "d\n", "1:1: error: Parámetros incorrectos: se espera «d N»", "Parámetros incorrectos"},
      {"a mark 10", "g r10\n", "1:1: error: Parámetros incorrectos: la marca r debe ir de 0 a 9", "Parámetros incorrectos"},
      {"two plain numbers for s", "s 2 3\n", "1:1: error: Parámetros incorrectos: se espera «s fF dD»", "Parámetros incorrectos"},
      {"z with a capital", "z L\n", "1:1: error: Parámetros incorrectos: tras «z» va l", "Parámetros incorrectos"},
      {"h mode 3", "w 1 h3 v3 t1\n\"abc\nh 3 y1\n", "3:1: aviso: Parámetros incorrectos: el modo de h es 1", "Parámetros incorrectos"},
      {"a header title too long", "t " + std::string(77, 't') + "\n", "1:3: aviso: título de 77 caracteres", ""},
      {"a line past 239 characters", "\"" + std::string(238, 'x') + "\"yyy\n", "1:1: aviso: línea de más de 239 caracteres", ""},
  };
  return table;
}

}  // namespace

// Both the current folder and the lesson's folder are one empty scratch folder, so the rows that
// name a listing or a lesson that is not there cannot find a file of that name by chance.
TEST(LessonCheck, EachMistakeGivesItsLineColumnAndMessage) {
  ScratchDir lesson_dir;
  ScopedCwd cwd(lesson_dir.path());
  for (const Mistake& m : mistakes()) {
    SCOPED_TRACE(m.what);
    const std::string found = listed(player::check_lesson(m.lesson, lesson_dir.path()));
    // The whole list is printed on failure, as the wording of a message is what changes most
    // easily.
    EXPECT_TRUE(found.starts_with(m.expected)) << found;
    // The first line feed must also be the last character, which holds for a single diagnostic. An
    // empty list would pass here too, since both sides then come out as npos; the check on the
    // start above is what catches it.
    EXPECT_EQ(found.find('\n'), found.size() - 1) << "one diagnostic only:\n" << found;
  }
}

// Keeps checker and player in step: if one changes a limit or a message and the other does not,
// the row fails here or in the test above.
TEST(LessonCheck, ThePlayerStopsWhereTheCheckerSaysItWould) {
  for (const Mistake& m : mistakes()) {
    // Rows the player plays on through have nothing to compare, such as a label defined twice.
    if (*m.player_stops_with == '\0') continue;
    SCOPED_TRACE(m.what);
    // A new player for each row, so that no window, label or pending key is left from the row
    // before.
    HeadlessPlayer h;
    h.press_later(13);  // for the report, after its flush of the keyboard
    const auto r = h.play(m.lesson);
    EXPECT_EQ(r.exit_code, 1) << r;
    // Some reports stand in the error window and others, such as a listing that cannot be read, in
    // the status line, so both are searched as one text.
    const std::string report = h.error_message() + " " + h.status_line();
    EXPECT_NE(report.find(m.player_stops_with), std::string::npos) << report;
  }
}

// The current folder is a second, empty one, so the two files can be found only through the folder
// handed to the checker.
TEST(LessonCheck, ListingsAndLessonsAreLookedForAsThePlayerLooksForThemAndPathIsNot) {
  ScratchDir lesson_dir;
  ScratchDir elsewhere;
  // Stored in lower case and with a slash, while the lesson writes the name in capitals with a
  // backslash; the lookup has to bridge both differences.
  lesson_dir.write("fuentes/ordena.c", "int main(void) { return 0; }\n");
  lesson_dir.write("NUMEROS.LEC", "");
  ScopedCwd cwd(elsewhere.path());
  // The first two lines name files that exist under the lesson's folder. M3 and the program of the
  // last line exist nowhere in these folders, and must bring no diagnostic, since programs are not
  // looked for.
  const std::string lesson = "l t1 FUENTES\\ORDENA.C M3 ORDENA\n- TIZAMAR n NUMEROS.LEC\n- M3 ORDENA\n- /c PROGRAMA_QUE_NO_HAY\n";
  EXPECT_EQ(listed(player::check_lesson(lesson, lesson_dir.path())), "");
  // The same lesson with the wrong folder must be reported. Without this, the empty list above
  // could also come from a checker that looks for no file at all.
  EXPECT_NE(listed(player::check_lesson(lesson, elsewhere.path())), "");
}

// The lesson's own file named as the player would find it, from the current folder
// or from the lesson's: any case, '\\' for '/', by a - line or by an l line's program.
TEST(LessonCheck, ALessonThatStartsAPlayerOnItselfIsWarnedOf) {
  // The lesson lies one folder below the current one, so a bare name can be found only from the
  // lesson's folder and a name with CURSOS in front only from the current one.
  ScratchDir root;
  const std::string own = root.write("cursos/Propia.lec", "");
  root.write("cursos/OTRA.LEC", "");
  root.write("cursos/TEXTO.TXT", "");
  ScopedCwd cwd(root.path());
  // The % marks the place of the lesson's name, which the warning repeats exactly as the line
  // writes it, case and backslashes included.
  const std::string self_warning = "aviso: la lección «%» es esta misma: si siempre se llega aquí, cada reproductor "
                                   "empieza otro, y pasados 16 por debajo del primero se para con «Demasiadas "
                                   "lecciones una dentro de otra»\n";
  const struct {
    const char* line;
    // Split at the first blank. In "- TIZAMAR n PROPIA.LEC" the name starts at column 13, after "-
    // ", "TIZAMAR " and "n ", so the entry is "13 PROPIA.LEC".
    const char* warned;  // the column and the name in the warning; "" for none
  } cases[] = {
      {"- TIZAMAR n PROPIA.LEC", "13 PROPIA.LEC"},
      {"  - /cr tizamar.exe bn propia.lec", "24 propia.lec"},
      {"- TIZAMAR n CURSOS\\PROPIA.LEC", "13 CURSOS\\PROPIA.LEC"},  // from the current folder
      {"l t1 TEXTO.TXT /c TIZAMAR n Propia.lec", "29 Propia.lec"},
      {"- TIZAMAR n OTRA.LEC", ""},
      {"- TIZAMAR n", ""},  // no lesson named: which one plays depends on the folder
      {"- PROPIA.LEC n PROPIA.LEC", ""},  // no player
      {"l t1 TEXTO.TXT", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // The checked file is rewritten under the same path for each case, because check_files reads
    // from the disk and the lesson has to be the very file its own line names.
    root.write("cursos/Propia.lec", std::string(c.line) + "\n");
    std::string out;
    std::string err;
    // A warning alone leaves the exit code at 0.
    EXPECT_EQ(player::check_files({own}, [&](std::string_view t) { out += t; }, [&](std::string_view t) { err += t; }), 0);
    std::string expected;
    if (*c.warned != '\0') {
      const std::string warned = c.warned;
      const std::size_t blank = warned.find(' ');
      // For "13 PROPIA.LEC" this gives the path, ":1:13: " and the warning, and the next line puts
      // PROPIA.LEC where the % stands.
      expected = own + ":1:" + warned.substr(0, blank) + ": " + self_warning;
      expected.replace(expected.find('%'), 1, warned.substr(blank + 1));
    }
    // Compared whole, so the cases with an empty entry must print nothing at all, not merely lack
    // this warning.
    EXPECT_EQ(out, expected);
    EXPECT_EQ(err, "");
  }
}

// The worst result decides the code: 0 with no diagnostics or only warnings, 1 when some file has
// an error, 2 when a file cannot be read, even if another one had errors.
TEST(LessonCheck, FilesGiveExitZeroOneOrTwoAndDiagnosticsNamedByFile) {
  ScratchDir dir;
  const std::string good = dir.write("BUENA.LEC", "w 1 h3 v3 t1\n\"Hola\nk\nc\n");
  const std::string warned = dir.write("AVISO.LEC", "@a\n@a\n");
  const std::string bad = dir.write("MALA.LEC", "\"ok\nHola\n");
  const struct {
    std::vector<std::string> files;
    int code;
    std::string out;
    // Whether anything must reach the error channel. Diagnostics go to the other one, so among
    // these cases only the file that is not there sets it.
    bool err;
  } cases[] = {
      {{good}, 0, "", false},
      {{warned}, 0, warned + ":2:2: aviso: la etiqueta «a» ya está en la línea 1: x va siempre a la primera\n", false},
      {{good, bad}, 1, bad + ":2:1: error: Instrucción no válida «H»: ¿es texto sin la comilla («\"») del principio? "
                          "(las instrucciones distinguen mayúsculas: «H» no es «h»)\n", false},
      {{bad, dir / "NOHAY.LEC"}, 2, "", true},
  };
  for (const auto& c : cases) {
    std::string out;
    std::string err;
    const int code = player::check_files(c.files, [&](std::string_view t) { out += t; }, [&](std::string_view t) { err += t; });
    EXPECT_EQ(code, c.code) << c.files.front();
    // Output is compared only where the case gives a text for it.
    if (!c.out.empty()) {
      EXPECT_EQ(out, c.out);
    }
    EXPECT_EQ(!err.empty(), c.err) << err;
  }
}

// The display hook fails the test if it is called, which proves that the option is handled before
// a terminal is asked for.
TEST(LessonCheck, TheCommandLineOptionChecksWithoutATerminal) {
  ScratchDir dir;
  const std::string bad = dir.write("MALA.LEC", "x nada\n");
  std::string out;
  std::string err;
  player::StartupHooks hooks;
  hooks.open_display = [](std::string&) -> platform::Host* { ADD_FAILURE() << "no display for --check"; return nullptr; };
  hooks.write_out = [&](std::string_view t) { out += t; };
  hooks.write_err = [&](std::string_view t) { err += t; };
  EXPECT_EQ(player::player_main({"--check", bad}, hooks), 1);
  // Compared before the second call, because out and err keep growing from one call to the next.
  EXPECT_EQ(out, bad + ":1:3: error: Etiqueta no encontrada: «nada»\n");
  // The option without a file is a wrong use: code 2, and the usage line on the error channel.
  EXPECT_EQ(player::player_main({"--check"}, hooks), 2);
  EXPECT_NE(err.find("Empleo: tizamar --check FICHERO..."), std::string::npos);
}
