// The lesson loader: stored lines and labels, the cut at 239, text conversion, limits and load failures.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/system/files.hpp"
#include "platform/system/environment.hpp"
#include "platform/text/cp437.hpp"
#include "player/state/lesson.hpp"
#include "player/screen/windows.hpp"
#include "player/script/lesson_loader.hpp"
#include "player/run/load_lesson.hpp"
#include "testing/failing_allocations.hpp"
#include "support/headless_player.hpp"

using namespace cp437::literals;
using testing_support::HeadlessPlayer;
using testing_support::RunEnd;

namespace {

// Walks the zero-ended lines from text() to end(), with next_line moving p one line on each time.
// An empty line gives an empty string, while an empty file gives no entry, as text() and end() are
// then equal. The strings are copies and outlive the lesson.
std::vector<std::string> stored_lines(const player::Lesson& lesson) {
  std::vector<std::string> lines;
  for (const char* p = lesson.text(); p < lesson.end(); player::next_line(p, 1)) lines.emplace_back(p);
  return lines;
}

// The labels are pointers into the lesson's text. Each copy runs up to the zero byte that ends the
// line, so blanks after a name stay part of it.
std::vector<std::string> label_names(const player::Lesson& lesson) {
  return std::vector<std::string>(lesson.labels.begin(), lesson.labels.end());
}

// Counts pieces, not bytes: 240 times "á" is 480 bytes of UTF-8 and 240 once converted.
std::string repeat(std::string_view piece, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += piece;
  return s;
}

// What one file must become. The lines and labels are given in code page 437, as the lesson stores
// them, whatever the encoding of the bytes.
struct StoreCase {
  const char* name;
  // A row with a zero byte inside passes the length to the constructor, as a plain literal would
  // end at that byte. The number must be changed along with the text: "ab\0cd\nef\n" is 9 bytes.
  std::string bytes;
  std::vector<std::string> lines;
  std::vector<std::string> labels;
};

// Rules that are easy to miss here: a zero byte drops the rest of its file line but not the next
// one, and Ctrl-Z drops the rest of the file but keeps the piece before it. Blanks right after the
// @ are not part of a label's name, blanks at its end are. Comment lines shrink to one apostrophe
// only up to 239 bytes of the file, so an apostrophe and 119 "á", 1 + 238 bytes, still shrink, and
// one byte more is stored and cut as text.
const StoreCase kStoreCases[] = {
    {"empty file", "", {}, {}},
    {"lines ended by line feeds", "a\nb\n", {"a", "b"}, {}},
    {"last line without a line feed", "a\nb", {"a", "b"}, {}},
    {"empty lines stay", "a\n\n\nb\n", {"a", "", "", "b"}, {}},
    {"carriage returns dropped wherever they stand", "a\r\nb\rc\r\n\r", {"a", "bc"}, {}},
    {"Ctrl-Z ends the text", "a\nb\x1A" "c\nd\n", {"a", "b"}, {}},
    {"a line of 300 characters is cut", std::string(300, 'x') + "\n" + "y",
     {std::string(239, 'x'), std::string(61, 'x'), "y"}, {}},
    {"a line of 239 characters is not cut", std::string(239, 'x') + "\ny\n", {std::string(239, 'x'), "y"}, {}},
    {"a line of 239 characters and a carriage return", std::string(239, 'x') + "\r\n", {std::string(239, 'x')}, {}},
    {"a line of 478 characters gives two", std::string(478, 'x') + "\n", {std::string(239, 'x'), std::string(239, 'x')}, {}},
    {"a zero byte ends its line", std::string("ab\0cd\nef\n", 9), {"ab", "ef"}, {}},
    {"UTF-8 is converted", "¿Qué? Año, ½ y ░\n", {std::string("¿Qué? Año, ½ y ░"_cp)}, {}},
    {"a byte-order mark is dropped", "\xEF\xBB\xBF" "ñ\n", {std::string("ñ"_cp)}, {}},
    {"characters beyond the code page become ?", "ñ €\n", {std::string("ñ ?"_cp)}, {}},
    {"CP437 stays as it is", "\xA8Qu\x82?\n\xB0\n", {"\xA8Qu\x82?", "\xB0"}, {}},
    {"the cut counts converted characters", repeat("á", 240) + "\n",
     {repeat("á"_cp, 239), std::string("á"_cp)}, {}},
    {"label names", "@ intro\n@intro \n  @nolabel\n@\tdos\tpalabras\n@\n",
     {"@ intro", "@intro ", "  @nolabel", "@\tdos\tpalabras", "@"}, {"intro", "intro ", "dos\tpalabras", ""}},
    {"a cut line that goes on with @ is a label line", std::string(239, 'x') + "@ sigue\n",
     {std::string(239, 'x'), "@ sigue"}, {"sigue"}},
    {"and after converted characters too", repeat("á", 239) + "@ sigue\n", {repeat("á"_cp, 239), "@ sigue"},
     {"sigue"}},
    {"a carriage return and a zero byte well into a line", std::string("abcdefghij\rklmnopqrs\0tuvwxyz\nz\n", 30),
     {"abcdefghijklmnopqrs", "z"}, {}},
    {"a zero byte after a converted character", std::string("año\0ñ\nz\n", 10), {std::string("año"_cp), "z"}, {}},
    {"characters of two and three bytes between short runs", "a░b½c ñandú ░░\n", {std::string("a░b½c ñandú ░░"_cp)},
     {}},
    {"UTF-8 broken at the very end: the whole file is CP437", "a\xC3\xB1o\n\xC3", {"a\xC3\xB1o", "\xC3"}, {}},
    // Short lines with more text behind them.
    {"a label line after a carriage return, with text behind it", "abcdefgh\n\r@ uno\n" + std::string(40, 'z'),
     {"abcdefgh", "@ uno", std::string(40, 'z')}, {"uno"}},
    {"lines that start with a converted character or a label", "abcdefgh\n\xC3\xB1\r\n@dos\n\n" + std::string(40, 'z'),
     {"abcdefgh", std::string("ñ"_cp), "@dos", "", std::string(40, 'z')}, {"dos"}},
    {"comment lines keep one apostrophe", "' nota\n  \t' otra ñ\n'", {"'"}, {}},
    {"one for each run of them", "' a\n\n' b\n' c\n\"d\n' e\n", {"'", "", "'", "\"d", "'"}, {}},
    {"a comment line of 239 bytes too", "'" + std::string(238, 'x') + "\n\n'" + repeat("á", 119) + "\n",
     {"'", "", "'"}, {}},
    {"a longer comment line is stored and cut as any line", "'" + std::string(239, 'x') + "\n",
     {"'" + std::string(238, 'x'), "x"}, {}},
    {"so the rest of a cut line is a line of its own", std::string(239, '\'') + "@ sigue\n",
     {std::string(239, '\''), "@ sigue"}, {"sigue"}},
    {"an apostrophe after other characters is text", "\r' x\n\"' y\n", {"' x", "\"' y"}, {}},
    {"a zero byte and a carriage return among them", std::string("abcdefgh\rij\0kl\nmn\n", 18) + std::string(40, 'z'),
     {"abcdefghij", "mn", std::string(40, 'z')}, {}},
};

}  // namespace

// Lines and labels are checked from the same build, so a row cannot pass with right lines and
// labels that point elsewhere.
TEST(LessonText, StoresLinesAndLabelsAsTheLoaderReadsThem) {
  for (const StoreCase& c : kStoreCases) {
    SCOPED_TRACE(c.name);
    player::Lesson lesson;
    ASSERT_TRUE(player::build_lesson_text(c.bytes, lesson));
    EXPECT_EQ(stored_lines(lesson), c.lines);
    EXPECT_EQ(label_names(lesson), c.labels);
    // The byte at end() belongs to the text block and is zero, for the empty file too, so code
    // standing there reads an empty line and not stray memory.
    EXPECT_EQ(*lesson.end(), '\0');
  }
}

// Every character kind, converted and marked at its own offset wherever it falls in a line.
TEST(LessonText, CharactersAreConvertedAndMarkedWhereverTheyFallInTheLine) {
  const struct {
    const char* utf8;
    bool glyph;  // a control code shown as its glyph
    bool lost;   // a '?' for a character the code page lacks
  } kinds[] = {
      {"ñ", false, false}, {"¶", true, false}, {"§", true, false}, {"Ā", false, true},
      {"░", false, false}, {"☺", true, false}, {"€", false, true}, {"😀", false, true},
  };
  for (const auto& kind : kinds) {
    // Seventeen neighbouring offsets put the character on both sides of every 8-byte and 16-byte
    // boundary up to 16, where reading several bytes at a time could go wrong.
    for (std::size_t at = 1; at <= 17; ++at) {
      SCOPED_TRACE(std::string(kind.utf8) + " at " + std::to_string(at));
      player::Lesson lesson;
      // The letters behind the character and the second line show that the text after a conversion
      // still lands in the right place.
      ASSERT_TRUE(player::build_lesson_text(std::string(at, 'x') + kind.utf8 + "yz\nb\n", lesson));
      EXPECT_EQ(stored_lines(lesson),
                (std::vector<std::string>{std::string(at, 'x') + cp437::from_utf8(kind.utf8, '?') + "yz", "b"}));
      // Marks are offsets into the stored text, where every character takes one byte, and not into
      // the file. With three letters in front, the mark is 3 however many bytes the character had
      // in UTF-8.
      EXPECT_EQ(lesson.marks.glyphs, kind.glyph ? std::vector<std::size_t>{at} : std::vector<std::size_t>{});
      // Without this mark, a '?' put in for a character the code page lacks could not be told from
      // one the author typed.
      EXPECT_EQ(lesson.marks.lost, kind.lost ? std::vector<std::size_t>{at} : std::vector<std::size_t>{});
    }
  }
}

// One malformed sequence anywhere makes the whole file CP437, its bytes kept as they are.
TEST(LessonText, MalformedUtf8AnywhereKeepsTheFileAsCp437) {
  const char* const malformed[] = {
      "\xC0\x80",          // an overlong form of two bytes
      "\xC1\xBF",          // and another
      "\xE0\x80\x80",      // an overlong form of three bytes
      "\xED\xA0\x80",      // a surrogate
      "\xF4\x90\x80\x80",  // beyond U+10FFFF
      "\xF5\x80\x80\x80",  // a lead byte that never starts a character
      "\x80",              // a continuation byte alone
      "\xC3",              // a lead byte without its continuation
      "\xC1",              // and one that could only start an overlong form
      "\xC3\xB1\xB1",      // a continuation byte too many
  };
  // Behind plain letters or two-byte characters, near the start of the file and further in.
  for (const char* bad : malformed) {
    for (const char* filler : {"x", "\xC3\xB1"}) {
      for (int at = 0; at <= 40; ++at) {
        SCOPED_TRACE(testing::PrintToString(std::string(bad)) + " behind " + std::to_string(at) + " of " + filler);
        // A valid two-byte character always stands before the broken sequence. The expected line
        // keeps its two bytes, so whatever was already converted when the fault turned up must be
        // undone.
        const std::string before = "a\xC3\xB1" + repeat(filler, at);
        // At most 88 bytes long, well under the cut at 239, so one stored line is expected every
        // time.
        const std::string line = before + bad + "z";
        player::Lesson lesson;
        ASSERT_TRUE(player::build_lesson_text(line + "\n", lesson));
        EXPECT_EQ(stored_lines(lesson), std::vector<std::string>{line});
        // At the very end, with no line feed behind it, too.
        ASSERT_TRUE(player::build_lesson_text(before + bad, lesson));
        // The second build goes into the same lesson, so this also shows that a build replaces the
        // earlier text and does not add to it.
        EXPECT_EQ(stored_lines(lesson), std::vector<std::string>{before + bad});
      }
    }
  }
}

// Converted characters near the cut at 239: the cut counts characters, not bytes.
TEST(LessonText, TheCutFallsAfterTheSameCharacterWhereverAccentsStand) {
  // With 220 letters, 19 accented characters fill the first line and 11 go to the next. With 239
  // the cut falls exactly between the two kinds, and with 240 a plain letter is already carried
  // over. The total stays between 250 and 270, so there are always two lines.
  for (std::size_t plain = 220; plain <= 240; ++plain) {
    SCOPED_TRACE(plain);
    player::Lesson lesson;
    ASSERT_TRUE(player::build_lesson_text(std::string(plain, 'x') + repeat("ñ", 30) + "\n", lesson));
    // Already converted, one byte for each character, so that substr at 239 cuts by characters.
    const std::string stored = std::string(plain, 'x') + repeat("ñ"_cp, 30);
    EXPECT_EQ(stored_lines(lesson), (std::vector<std::string>{stored.substr(0, 239), stored.substr(239)}));
  }
}

// Each stored line gets the number of the file line it came from: the pieces of a
// cut line share it, and a run of comment lines is numbered as its first line.
TEST(LessonText, StoredLinesKnowTheirFileLines) {
  const struct {
    const char* name;
    std::string bytes;
    std::vector<int> file_lines;
  } cases[] = {
      {"one a line", "a\nb\n\nc", {1, 2, 3, 4}},
      {"a cut line", "a\n" + std::string(300, 'x') + "\nb\n", {1, 2, 2, 3}},
      {"comment runs", "' uno\n' dos\n\"t\n\n' tres\n' cuatro\nz\n", {1, 3, 4, 5, 7}},
      {"carriage returns and a zero byte", std::string("a\r\nb\0c\r\nd\n", 10), {1, 2, 3}},
      {"a byte-order mark", "\xEF\xBB\xBF" "ñ\n' nota\nz", {1, 2, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    player::Lesson lesson;
    std::vector<int> file_lines;
    // The numbers are asked for through the optional third argument; the other tests leave it out.
    ASSERT_TRUE(player::build_lesson_text(c.bytes, lesson, &file_lines));
    EXPECT_EQ(file_lines, c.file_lines);
    EXPECT_EQ(file_lines.size(), stored_lines(lesson).size());
  }
}

TEST(LessonText, LabelNamesPointIntoTheirLines) {
  player::Lesson lesson;
  ASSERT_TRUE(player::build_lesson_text("\"x\n@  uno\n", lesson));
  ASSERT_EQ(lesson.labels.size(), 1u);
  // The first line takes 3 bytes, the quote, the x and the zero byte; the @ and its two blanks
  // take 3 more. The label is a pointer to that place and not a copy, so it is good only while the
  // text block stays where it is.
  EXPECT_EQ(lesson.labels[0], lesson.text() + 3 + 3);
}

// The limit is met on both sides: 1000 labels play to a normal end, the next one stops the load.
TEST(LoadLesson, AThousandLabelsLoadAndOneMoreIsFatal) {
  const std::string thousand = repeat("@etiqueta\n", 1000);
  {
    HeadlessPlayer t;
    EXPECT_EQ(t.play(thousand).exit_code, 0);
    EXPECT_EQ(t.player.lesson.labels.size(), 1000u);
  }
  {
    HeadlessPlayer t;
    t.press_later(13);
    // The comment and the indented @ must not count as labels; the last line is the one that goes
    // over the limit.
    EXPECT_EQ(t.play(thousand + "' no label\n  @ nor this\n@una más\n").exit_code, 1);
    EXPECT_EQ(t.status_line(), "- Demasiadas etiquetas");
  }
}

// A file on disk is stored as its bytes are, a large one too.
TEST(LoadLesson, AFileIsStoredAsItsBytesAre) {
  std::string bytes = "\xEF\xBB\xBF";
  for (int i = 0; i < 3000; ++i) {
    // Every third of 3000 rounds adds a label, 1000 in all, which is exactly the limit. One more
    // label line would make the load fail.
    if (i % 3 == 0) bytes += "@uno " + std::to_string(i % 900) + "\n";
    bytes += "' comentario ñ\r\n\"Texto con acentos: áé " + std::to_string(i) + "\n";
    if (i % 100 == 0) bytes += std::string(300, 'x') + "\n";
  }
  HeadlessPlayer t;
  const std::string path = t.dir.write("leccion.lec", bytes);
  player::Lesson loaded;
  ASSERT_EQ(player::load_lesson_text(t.services, path, loaded, [] { return false; }), player::LoadFault::kNone);
  EXPECT_EQ(loaded.labels.size(), 1000u);
  const std::vector<std::string> stored = stored_lines(loaded);
  // 1000 label lines, 6000 from the comment and text line of every round, and 30 long lines of 300
  // letters that are cut in two.
  EXPECT_EQ(stored.size(), 1000u + 6000u + 30u * 2);
  // A text line always stands between two comments, so none of them merge and all 3000 stay.
  EXPECT_EQ(std::count(stored.begin(), stored.end(), "'"), 3000);
  // The same bytes built straight from memory must give what came from the disk, which ties the
  // two ways of loading together.
  player::Lesson built;
  ASSERT_TRUE(player::build_lesson_text(bytes, built));
  EXPECT_EQ(stored, stored_lines(built));
  EXPECT_EQ(loaded.marks.glyphs, built.marks.glyphs);
}

TEST(LoadLesson, ALessonLargerThan64KBIsWalkedToItsEnd) {
  // A call from the top to a label 200 KB on, an answer test, a return.
  std::string lesson = "w 1 a h1 v4 t1\n\"                    \n/3\nx lejos\n\"vuelta\nk\n";
  lesson += repeat("' un comentario que llena la lección\n", 6000);
  lesson += "@lejos\n\"llegada\ni #c\n\"rama\ne\nr\n";
  ASSERT_GT(lesson.size(), 200'000u);
  HeadlessPlayer t;
  EXPECT_EQ(t.play(lesson).end, RunEnd::kWaitingForKey);
  // The window's text area is columns 3-24 of rows 9-12.
  EXPECT_EQ(t.text(4, 10, 7), "llegada");
  EXPECT_EQ(t.text(4, 11, 4), "rama");
  // On the third row, below the two lines written at the label: the return came back to the line
  // after the jump, and the text went on in the same window.
  EXPECT_EQ(t.text(4, 12, 6), "vuelta");
}

TEST(LoadLesson, LeavesTheStartStateAndAClearWorkArea) {
  HeadlessPlayer t;
  // The screen and the player's state are dirtied first, so that the checks below can only pass if
  // loading itself resets them.
  for (int row = 4; row <= 22; ++row) t.screen().at(40, row) = platform::Cell{'#', 0x4F};
  t.screen().at(10, 24) = platform::Cell{'#', 0x4F};
  t.player.trail.count = 5;
  t.player.menu_preselect = 3;
  // -1 means that the load came back without ending the player.
  ASSERT_EQ(t.load("\"uno\n").exit_code, -1);
  EXPECT_EQ(t.player.script_cursor, t.player.lesson.text());
  EXPECT_EQ(t.player.trail.count, 0);
  EXPECT_EQ(t.player.menu_preselect, 0);
  EXPECT_EQ(t.player.windows.count(), 0);
  for (int row = 4; row <= 22; ++row) EXPECT_EQ(t.cell(40, row), (platform::Cell{' ', 0x0F})) << row;
  EXPECT_EQ(t.cell(10, 24), (platform::Cell{' ', 0x0F}));
  // The frame at the edge of the row stays; only the inside of the row is cleared.
  EXPECT_EQ(t.text(1, 24, 1), "║");
  EXPECT_EQ(t.console.col(), 3);
  EXPECT_EQ(t.console.row(), 24);
}

TEST(LoadLesson, AnEmptyFileEndsThePlayerNormally) {
  HeadlessPlayer t;
  EXPECT_EQ(t.play("").exit_code, 0);
  // Not one line was run: the normal end comes from the empty text itself.
  EXPECT_EQ(t.player.steps, 0u);
}

// The load allocates its read buffer first and the text block second. Failing allocation 0 and
// then 1 reaches each in turn, so a change in that order makes the trace names wrong.
TEST(LoadLesson, MemoryFailuresForTheReadBufferAndTheTextBlock) {
  for (int after : {0, 1}) {
    SCOPED_TRACE(after == 0 ? "read buffer" : "text block");
    HeadlessPlayer t;
    const platform::FailingAllocations failing(after, 1);
    t.press_later(13);
    EXPECT_EQ(t.play("\"uno\n").exit_code, 1);
    EXPECT_EQ(t.status_line(), "- No hay suficiente memoria");
  }
}

// The report repeats the name as it was passed in, with its folder and accents. Each load is
// called directly, since play takes a lesson's text and not a name.
TEST(LoadLesson, AFileThatCannotBeReadNamesTheFileAsGiven) {
  for (const char* name : {"LESSON2.LEC", "carpeta/lección.lec"}) {
    SCOPED_TRACE(name);
    HeadlessPlayer t;
    t.press_later(13);
    EXPECT_EQ(t.attempt([&] { player::load_lesson(t.player, name); }).exit_code, 1);
    EXPECT_EQ(t.status_line(), std::string("- No puedo leer el fichero ") + name);
  }
  {
    HeadlessPlayer t;  // a folder is no lesson
    t.press_later(13);
    EXPECT_EQ(t.attempt([&] { player::load_lesson(t.player, t.dir.path()); }).exit_code, 1);
    EXPECT_EQ(t.status_line(), "- No puedo leer el fichero " + t.dir.path());
  }
}

TEST(LoadLesson, ShowsItsProgressWhileReadingAndFindsDosStyleNames) {
  HeadlessPlayer t;
  t.dir.write("curso/leccion.lec", "\"hola\n");
  // exchange returns true once and false from then on, so the first read fails and the next one
  // works. The lambda has to be mutable to change its own capture.
  t.services.read_fails = [first = true](const std::string&) mutable { return std::exchange(first, false); };
  // Answers the disk box with a retry; without it the load would not get to the second read.
  t.press_later(13);
  const std::string dos_name = t.dir.path() + "\\CURSO\\LECCION.LEC";
  EXPECT_EQ(t.attempt([&] { player::load_lesson(t.player, dos_name); }).exit_code, -1);
  // The disk box came over the status line that says the lesson is loading.
  EXPECT_EQ(t.status_line(), "Un momento, por favor...");
  // The five characters of the line and its zero byte.
  EXPECT_EQ(t.player.lesson.stored_size, 6u);
  // The name stays as it was given, in capitals and with backslashes, although the file on disk is
  // written otherwise.
  EXPECT_EQ(t.player.lesson_name, dos_name);
}

TEST(LoadLesson, AReadErrorEndedInTheDiskBoxEndsThePlayer) {
  HeadlessPlayer t;
  // Fails on every read, so a retry could not help and only the key that gives up ends the box.
  t.services.read_fails = [](const std::string&) { return true; };
  t.press_later(27);
  EXPECT_EQ(t.play("\"uno\n").exit_code, 1);
}

TEST(LoadLesson, ALessonFromAPipeIsReadToItsEnd) {
  HeadlessPlayer t;
  const std::string fifo = t.dir.path() + "/tuberia.lec";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Opening a pipe waits until the other end is opened too, so writing from this thread would
  // block for ever before the load began. A pipe also has no size to ask for beforehand: the
  // reader must go on until the end of the data.
  std::thread writer([&] {
    std::ofstream out(fifo, std::ios::binary);
    out << "w 1 h3 v3 t1\n\"desde una tubería\nk\n";
  });
  const auto loaded = t.attempt([&] { player::load_lesson(t.player, fifo); });
  // Joined before the assertion, because a failed ASSERT returns at once, and destroying a thread
  // that is still joinable ends the whole program.
  writer.join();
  ASSERT_EQ(loaded.exit_code, -1);
  EXPECT_EQ(t.run().end, RunEnd::kWaitingForKey);
  EXPECT_EQ(t.text(31, 12, 17), "desde una tubería");
}
