// The EJERCICIO parser: what a good file yields, and the fault named for each kind of bad one.
#include <gtest/gtest.h>

#include <string>

#include "practica/exercise.hpp"

using practica::FindingKind;
using practica::parse_exercise;

namespace {

const std::string kHeader = "titulo: Suma de dos números\nfichero: suma.c\nfallo: salida\n";
const std::string kStatement = "--- enunciado\nSume dos números.\n\n--- pista\nUse scanf.\n\n";
const std::string kCase = "--- caso Dos positivos\n--- entrada\n3 4\n--- salida\n7\n";

}  // namespace

// One text holds the keys and blocks together with the spacing that the parser must see through,
// so a change in how blanks are treated shows up here first.
TEST(ExerciseParser, ReadsEveryPartOfAGoodExercise) {
  // Before the first key come a byte order mark, a comment and a CRLF line ending, and a blank
  // line stands between two keys; none of them may disturb the header. The hex escape \xBF ends at
  // the #, which is not a hex digit.
  const std::string text =
      "\xEF\xBB\xBF# comentario\r\n"
      "titulo:   Copia de un fichero  \n"
      "\n"
      "fichero: copia.c\n"
      "fugas: si\n"
      "fallo: fuga\n"
      "--- enunciado\n"
      "Copie el fichero.\n"
      "Segunda línea.\n"
      "\n"
      "\n"
      "--- pista\n"
      "Use fopen.\n"
      "\n"
      "--- pista\n"
      "Abra el origen con \"r\" y el destino con \"w\".\n"
      "--- caso   Un fichero corto  \n"
      "--- argumentos\n"
      "origen.txt\n"
      "con espacios dentro\n"
      "--- entrada\n"
      "  sangrado\n"
      "\n"
      "--- fichero origen.txt\n"
      "hola\n"
      "--- salida\n"
      "# no es un comentario\n"
      "--- resultado destino.txt\n"
      "HOLA\n"
      "--- estado\n"
      " 3 \n"
      "\n"
      "--- caso Sin nada que leer\n"
      "--- estado\n"
      "0\n";
  const auto parsed = parse_exercise(text);
  // Stops the test here on failure, since the next line reads through the optional.
  ASSERT_TRUE(parsed.exercise) << parsed.error.line << ": " << parsed.error.message;
  const practica::Exercise& e = *parsed.exercise;
  // Blanks around a value go, those inside it stay.
  EXPECT_EQ(e.titulo, "Copia de un fichero");
  EXPECT_EQ(e.fichero, "copia.c");
  EXPECT_TRUE(e.fugas);
  // The value fuga is accepted because the header also says fugas: si; the table of bad exercises
  // has the same fallo without that key.
  EXPECT_EQ(e.fallo, FindingKind::kFuga);
  EXPECT_EQ(e.enunciado, "Copie el fichero.\nSegunda línea.\n");  // blank lines at the end dropped
  // Each pista block becomes an entry of its own, in file order.
  EXPECT_EQ(e.pistas, (std::vector<std::string>{"Use fopen.\n", "Abra el origen con \"r\" y el destino con \"w\".\n"}));
  ASSERT_EQ(e.cases.size(), 2u);
  const practica::Case& c = e.cases[0];
  EXPECT_EQ(c.description, "Un fichero corto");
  // One argument a line: the blanks in the second line do not split it in two.
  EXPECT_EQ(c.arguments, (std::vector<std::string>{"origen.txt", "con espacios dentro"}));
  // Leading blanks belong to the input and stay, while the blank line that closes the block is
  // dropped.
  EXPECT_EQ(c.input, "  sangrado\n");
  ASSERT_EQ(c.files.size(), 1u);
  EXPECT_EQ(c.files[0].name, "origen.txt");
  EXPECT_EQ(c.files[0].text, "hola\n");
  // Inside a block a line that starts with # is text; it is a comment in the header.
  EXPECT_EQ(c.output, "# no es un comentario\n");
  ASSERT_EQ(c.results.size(), 1u);
  EXPECT_EQ(c.results[0].name, "destino.txt");
  EXPECT_EQ(c.results[0].text, "HOLA\n");
  // The number is read from " 3 " with a blank line after it, so blanks around it do no harm.
  EXPECT_EQ(c.status, 3);
  EXPECT_EQ(e.cases[1].input, "");
  // A case without a salida block has no expected output at all, which differs from an empty one.
  // It is still a valid case because its estado block gives it something to check.
  EXPECT_FALSE(e.cases[1].output);
}

// The shared header sets no fugas and the case has no estado, so this also pins the values that
// stand when a key or block is absent.
TEST(ExerciseParser, DefaultsAndEmptyBlocks) {
  const auto parsed = parse_exercise(kHeader + kStatement + "--- caso Sin entrada\n--- entrada\n--- salida\n\n");
  ASSERT_TRUE(parsed.exercise) << parsed.error.message;
  EXPECT_FALSE(parsed.exercise->fugas);
  const practica::Case& c = parsed.exercise->cases[0];
  // The entrada block is there but the next block follows at once, which gives the same empty
  // input as leaving it out.
  EXPECT_EQ(c.input, "");
  EXPECT_EQ(c.output, "");  // present and empty: the program must write nothing
  EXPECT_EQ(c.status, 0);
}

TEST(ExerciseParser, NamesTheFaultOfABadExercise) {
  // A row is a whole text with one thing wrong. The message is matched by a part of it, so the
  // words around that part can change without touching the table.
  struct Bad {
    const char* what;
    std::string text;
    int line;  // 0: the file as a whole
    const char* message_part;
  };
  // One column more than the 76 that a statement or hint line may have.
  const std::string long_line(77, 'x');
  const Bad cases[] = {
      {"no titulo", "fichero: suma.c\nfallo: salida\n" + kStatement + kCase, 0, "«titulo»"},
      {"no fichero", "titulo: T\nfallo: salida\n" + kStatement + kCase, 0, "«fichero»"},
      {"no fallo", "titulo: T\nfichero: suma.c\n" + kStatement + kCase, 0, "«fallo»"},
      {"unknown key", kHeader + "titlo: T\n" + kStatement + kCase, 4, "clave desconocida «titlo»"},
      {"key twice", kHeader + "titulo: Otro\n" + kStatement + kCase, 4, "dos veces"},
      {"key without value", "titulo:\n" + kHeader + kStatement + kCase, 1, "no tiene valor"},
      {"line without colon", kHeader + "una frase\n" + kStatement + kCase, 4, "clave: valor"},
      {"file with folder", "titulo: T\nfichero: ../suma.c\nfallo: salida\n" + kStatement + kCase, 2, "sin carpeta"},
      {"file not C", "titulo: T\nfichero: suma.txt\nfallo: salida\n" + kStatement + kCase, 2, ".c"},
      {"fugas neither", kHeader + "fugas: quizá\n" + kStatement + kCase, 4, "si o no"},
      {"unknown fallo", "titulo: T\nfichero: suma.c\nfallo: lento\n" + kStatement + kCase, 3, "«lento»"},
      {"fuga without fugas", "titulo: T\nfichero: suma.c\nfallo: fuga\n" + kStatement + kCase, 3, "fugas: si"},
      {"no enunciado", kHeader + "--- pista\nP\n" + kCase, 4, "«--- enunciado»"},
      {"empty file", "", 0, "«titulo»"},
      {"header only", kHeader, 0, "«--- enunciado»"},
      {"empty enunciado", kHeader + "--- enunciado\n\n--- pista\nP\n" + kCase, 4, "vacío"},
      {"long statement line", kHeader + "--- enunciado\nbien\n" + long_line + "\n--- pista\nP\n" + kCase, 6, "76 columnas"},
      {"no pista", kHeader + "--- enunciado\nE\n" + kCase, 6, "«--- pista»"},
      {"pista after a case", kHeader + "--- enunciado\nE\n" + kCase + "--- pista\nP\n", 6, "falta «--- pista»"},
      {"pista between the cases", kHeader + kStatement + kCase + "--- pista\nOtra\n" + kCase, 15, "antes del primer"},
      {"empty second pista", kHeader + kStatement + "--- pista\n\n" + kCase, 10, "la pista está vacía"},
      {"long pista line", kHeader + kStatement + "--- pista\nbien\n" + long_line + "\n" + kCase, 12, "76 columnas"},
      {"no case", kHeader + kStatement, 0, "ningún «--- caso»"},
      {"unknown block", kHeader + kStatement + kCase + "--- salidas\n7\n", 15, "desconocido «--- salidas»"},
      {"block without name", kHeader + kStatement + "---\n" + kCase, 10, "nombre del bloque"},
      {"case that checks nothing", kHeader + kStatement + "--- caso Vacío\n--- entrada\n3\n" + kCase, 10, "no comprueba nada"},
      {"last case checks nothing", kHeader + kStatement + kCase + "--- caso Vacío\n", 15, "no comprueba nada"},
      {"case without description", kHeader + kStatement + "--- caso\n--- salida\n7\n", 10, "descripción"},
      {"text after caso", kHeader + kStatement + "--- caso C\n3 4\n--- salida\n7\n", 11, "texto suelto"},
      {"entrada outside a case", kHeader + kStatement + "--- entrada\n3\n" + kCase, 10, "dentro de un caso"},
      {"salida twice", kHeader + kStatement + kCase + "--- salida\n8\n", 15, "ya tiene un bloque «--- salida»"},
      {"argument where none goes", kHeader + kStatement + "--- caso C\n--- salida extra\n7\n", 11, "no lleva nada"},
      {"fichero without name", kHeader + kStatement + "--- caso C\n--- fichero\nx\n--- salida\n7\n", 11, "nombre de fichero"},
      {"resultado with folder", kHeader + kStatement + "--- caso C\n--- resultado /tmp/x\nx\n", 11, "sin carpeta"},
      {"same file twice", kHeader + kStatement + "--- caso C\n--- fichero a\n1\n--- fichero a\n2\n--- salida\n\n", 13,
       "«--- fichero a»"},
      {"estado not a number", kHeader + kStatement + "--- caso C\n--- estado\ncero\n", 11, "0 a 255"},
      {"estado too big", kHeader + kStatement + "--- caso C\n--- estado\n256\n", 11, "0 a 255"},
      {"not UTF-8", kHeader + "--- enunciado\nSume dos n\xFAmeros.\n--- pista\nP\n" + kCase, 5, "UTF-8"},
      {"estado two lines", kHeader + kStatement + "--- caso C\n--- estado\n1\n2\n", 11, "0 a 255"},
  };
  // The checks are EXPECT, so one failing row does not hide the rest, and the row's name goes into
  // each message to tell which it was.
  for (const Bad& bad : cases) {
    const auto parsed = parse_exercise(bad.text);
    EXPECT_FALSE(parsed.exercise) << bad.what;
    EXPECT_EQ(parsed.error.line, bad.line) << bad.what << ": " << parsed.error.message;
    EXPECT_NE(parsed.error.message.find(bad.message_part), std::string::npos) << bad.what << ": " << parsed.error.message;
  }
}

// A test program, the cases that run it, the statement's rules and a challenge.
TEST(ExerciseParser, ReadsThePruebaTheRulesAndAChallenge) {
  const std::string text = "titulo: T\nfichero: largo.c\nprohibido: strlen,  strcpy() ,strcat\nrecursiva: mide\n"
                           "reto: si\nfallo: prohibida\n" +
                           kStatement +
                           "--- prueba\n#include <stdio.h>\n\nint main(void) { return 0; }\n\n"
                           "--- caso La suya\n--- salida\n1\n"
                           "--- caso prueba:   La función sola\n--- entrada\nhola\n--- salida\n4\n";
  const auto parsed = parse_exercise(text);
  ASSERT_TRUE(parsed.exercise) << parsed.error.line << ": " << parsed.error.message;
  const practica::Exercise& e = *parsed.exercise;
  // The list is split at commas, blanks are trimmed and a pair of parentheses after a name is
  // taken off: "strcpy() " gives strcpy.
  EXPECT_EQ(e.prohibidas, (std::vector<std::string>{"strlen", "strcpy", "strcat"}));
  EXPECT_EQ(e.recursivas, (std::vector<std::string>{"mide"}));
  EXPECT_TRUE(e.reto);
  EXPECT_EQ(e.fallo, FindingKind::kProhibida);
  // The blank line inside the program is kept and the one after it is dropped, so lines counted
  // from prueba_line still match the file.
  EXPECT_EQ(e.prueba, "#include <stdio.h>\n\nint main(void) { return 0; }\n");
  EXPECT_EQ(e.prueba_line, 14);  // its first line in the file, for the compiler's messages
  ASSERT_EQ(e.cases.size(), 2u);
  // The word "prueba:" at the start of a case's title decides which program it runs; without it
  // the case runs the learner's.
  EXPECT_EQ(e.cases[0].program, practica::CaseProgram::kLearners);
  EXPECT_EQ(e.cases[1].program, practica::CaseProgram::kPrueba);
  // The prefix and the blanks after it are not part of the description.
  EXPECT_EQ(e.cases[1].description, "La función sola");
  // Without the key, reto is false.
  EXPECT_FALSE(parse_exercise(kHeader + kStatement + kCase).exercise->reto);
}

// Works like the first table of bad exercises, for the rules that tie one part of the file to
// another: a prueba with the cases that use it, and a fallo with the key it needs.
TEST(ExerciseParser, NamesTheFaultOfABadPruebaOrRule) {
  struct Bad {
    const char* what;
    std::string text;
    int line;
    const char* message_part;
  };
  const std::string prueba = "--- prueba\nint main(void) { return 0; }\n";
  const std::string prueba_case = "--- caso prueba: P\n--- estado\n0\n";
  // Where two parts disagree, the line tells which one is blamed. A prueba that no case uses is
  // named at its own line, 10; a case that needs a prueba not yet seen is named at the case, also
  // 10 since nothing stands between it and the statement; a second prueba is named at 12.
  const Bad cases[] = {
      {"prueba case without prueba", kHeader + kStatement + prueba_case, 10, "necesita antes un bloque «--- prueba»"},
      {"prueba case without a description", kHeader + kStatement + prueba + "--- caso prueba:\n--- estado\n0\n", 12,
       "descripción"},
      {"prueba no case uses", kHeader + kStatement + prueba + kCase, 10, "ningún caso usa la prueba"},
      {"prueba after a case", kHeader + kStatement + kCase + prueba + prueba_case, 15, "antes del primer «--- caso»"},
      {"prueba twice", kHeader + kStatement + prueba + prueba + prueba_case, 12, "ya tiene una prueba"},
      {"empty prueba", kHeader + kStatement + "--- prueba\n\n" + prueba_case, 10, "la prueba está vacía"},
      {"prueba before the hints", kHeader + "--- enunciado\nE\n" + prueba + "--- pista\nP\n" + prueba_case, 6,
       "falta «--- pista» antes de la prueba"},
      {"prohibido not a name", kHeader + "prohibido: strlen, 2x\n" + kStatement + kCase, 4, "nombres de funciones"},
      {"prohibido empty item", kHeader + "prohibido: strlen,\n" + kStatement + kCase, 4, "nombres de funciones"},
      {"recursiva with blanks", kHeader + "recursiva: mi funcion\n" + kStatement + kCase, 4, "nombres de funciones"},
      {"reto neither", kHeader + "reto: tal vez\n" + kStatement + kCase, 4, "«reto» vale si o no"},
      {"fallo prohibida without prohibido", "titulo: T\nfichero: a.c\nfallo: prohibida\n" + kStatement + kCase, 3,
       "necesita la clave «prohibido»"},
      {"fallo recursion without recursiva", "titulo: T\nfichero: a.c\nfallo: recursion\n" + kStatement + kCase, 3,
       "necesita la clave «recursiva»"},
  };
  for (const Bad& bad : cases) {
    const auto parsed = parse_exercise(bad.text);
    EXPECT_FALSE(parsed.exercise) << bad.what;
    EXPECT_EQ(parsed.error.line, bad.line) << bad.what << ": " << parsed.error.message;
    EXPECT_NE(parsed.error.message.find(bad.message_part), std::string::npos) << bad.what << ": " << parsed.error.message;
  }
}

// Both sides of the limit are tried with a letter that takes two bytes in UTF-8.
TEST(ExerciseParser, StatementWidthCountsCharactersNotBytes) {
  const std::string accented(76, 'a');
  std::string line;
  for (int i = 0; i < 76; ++i) line += "ñ";  // 152 bytes, 76 columns
  // Exactly 76 characters pass, though a count of bytes would see 152 and refuse the line.
  EXPECT_TRUE(parse_exercise(kHeader + "--- enunciado\n" + line + "\n--- pista\nP\n" + kCase).exercise);
  // One more ñ makes 77 characters, and the line is refused.
  EXPECT_FALSE(parse_exercise(kHeader + "--- enunciado\n" + line + "ñ\n--- pista\nP\n" + kCase).exercise);
}

// Going from key to kind and back must give the same key; a kind whose two directions disagree
// fails here.
TEST(ExerciseParser, FindingKeysReadBack) {
  for (const char* key : {"salida", "estado", "tiempo", "memoria", "fuga", "compilacion", "aviso", "prohibida", "recursion"}) {
    const auto kind = practica::finding_from_key(key);
    ASSERT_TRUE(kind) << key;
    EXPECT_EQ(practica::finding_key(*kind), key);
  }
  // Keys are matched with their case, so a capital letter makes an unknown key.
  EXPECT_FALSE(practica::finding_from_key("Salida"));
}
