// The prompts of a lesson played in a real terminal, with keys sent as a terminal sends them.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "e2e/bin_dir.hpp"
#include "e2e/tmux_session.hpp"
#include "platform/screen/colours.hpp"
#include "support/scratch_dir.hpp"

namespace {

using e2e::TmuxSession;
using testing_support::ScratchDir;

// Written in UTF-8, as a lesson author's editor saves it.
const char* const kPromptsLesson =
    "w 1 h3 v2 t1\n"
    "\"Elija una opción:\n"
    "\"/r0/ Primera\n"
    "\" Segunda\n"
    "m 2 s1 d1\n"
    "w 2 h3 v4 t1\n"
    "\"¿Cómo se llama la función de salida?\n"
    "\"Respuesta: /r0/\n"
    "/1\n"
    "a :printf\n"
    "\"¡Bien!\n"
    "k\n";

std::size_t utf8_length(const std::string& s) {
  std::size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

struct Place {
  int col = -1;  // 0-based, in characters
  int row = -1;
};

Place find(TmuxSession& s, const std::string& needle) {
  const std::vector<std::string> rows = s.text();
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const std::size_t at = rows[r].find(needle);
    if (at != std::string::npos) return {static_cast<int>(utf8_length(rows[r].substr(0, at))), static_cast<int>(r)};
  }
  return {};
}

bool shows(TmuxSession& s, const std::string& needle) { return find(s, needle).row >= 0; }

// The background the terminal shows for the highlight colours (0 on 7) of the default window type.
int highlight_bg() { return platform::cell_look(0x70, platform::ColourDepth::kColour256).bg; }

bool bar_on(TmuxSession& s, const std::string& item) {
  const Place p = find(s, item);
  if (p.row < 0) return false;
  const auto cells = s.cells();
  return cells[static_cast<std::size_t>(p.row)][static_cast<std::size_t>(p.col)].bg == highlight_bg();
}

const std::string kMenuStatus = "↑ ↓ cambia opción, Return acepta opción, F1=ayuda: ";
const std::string kAnswerStatus = "Teclee la respuesta (Return acepta, Retroceso corrige, F1=ayuda)";
const std::string kKeyStatus = "Return continúa, ← atrás, → adelante, Esc vuelve al menú, F1 = ayuda: ";

// The cursor blinks at the place a prompt waits in: after its status text, or in the answer field.
bool cursor_at(TmuxSession& s, int col, int row) {
  return s.number("cursor_flag") == 1 && s.number("cursor_x") == col && s.number("cursor_y") == row;
}

TEST(PromptsInATerminal, MenuAnswerHelpAndGoingBack) {
  ScratchDir dir;
  dir.write("LECCION.LEC", kPromptsLesson);
  ASSERT_FALSE(dir.path().empty());
  e2e::SessionOptions options;
  options.cwd = dir.path();
  TmuxSession s(e2e::shell_quote(e2e::bin_dir() + "/tizamar") + " n LECCION.LEC", options);
  ASSERT_TRUE(s.started()) << s.error();

  // The menu waits with its bar on the first item, and the terminal's cursor at the
  // start of that item's row, where a reader that follows it reads; Down moves both.
  ASSERT_TRUE(s.wait_for_text(kMenuStatus.substr(0, kMenuStatus.size() - 1)));
  EXPECT_TRUE(bar_on(s, "Primera"));
  const Place first = find(s, " Primera");
  EXPECT_TRUE(s.wait_for([&] { return cursor_at(s, first.col, first.row); }));
  s.send_keys({"Down"});
  ASSERT_TRUE(s.wait_for([&] { return bar_on(s, "Segunda") && !bar_on(s, "Primera"); }));
  EXPECT_TRUE(s.wait_for([&] { return cursor_at(s, first.col, first.row + 1); }));
  s.send_keys({"Enter"});

  // The typed answer: the cursor waits at the field's start; Backspace arrives as
  // 127 and takes the x back.
  ASSERT_TRUE(s.wait_for_text(kAnswerStatus));
  const Place field = find(s, "Respuesta: ");
  ASSERT_GE(field.row, 0);
  const int field_col = field.col + 11;
  EXPECT_TRUE(s.wait_for([&] { return cursor_at(s, field_col, field.row); }));
  s.send_text("prx");
  s.send_keys({"BSpace"});
  s.send_text("i");
  ASSERT_TRUE(s.wait_for_text("Respuesta: pri"));
  EXPECT_TRUE(s.wait_for([&] { return cursor_at(s, field_col + 3, field.row); }));

  // F1 shows the help of a required answer, the cursor on its first line; the typed
  // text survives it, and the cursor goes back to the field.
  s.send_keys({"F1"});
  ASSERT_TRUE(s.wait_for_text("Teclee la respuesta requerida"));
  const Place help = find(s, "Teclee la respuesta requerida");
  EXPECT_TRUE(s.wait_for([&] { return cursor_at(s, help.col, help.row); }));
  s.send_keys({"Enter"});
  ASSERT_TRUE(s.wait_for([&] { return !shows(s, "Teclee la respuesta requerida") && shows(s, "Respuesta: pri"); }));
  EXPECT_TRUE(s.wait_for([&] { return cursor_at(s, field_col + 3, field.row); }));
  s.send_text("ntf");
  s.send_keys({"Enter"});

  // The key prompt after the answer; Ctrl-C does not end the player.
  ASSERT_TRUE(s.wait_for_text(kKeyStatus.substr(0, kKeyStatus.size() - 1)));
  EXPECT_TRUE(shows(s, "¡Bien!"));
  EXPECT_TRUE(s.wait_for([&] { return cursor_at(s, 2 + static_cast<int>(utf8_length(kKeyStatus)), 23); }));
  s.send_keys({"C-c"});
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_FALSE(s.wait_exit(0).has_value()) << "Ctrl-C ended the player";
  EXPECT_TRUE(shows(s, kKeyStatus.substr(0, kKeyStatus.size() - 1)));

  // Left: the question's window closes and the menu of the first one runs again, still on its choice.
  s.send_keys({"Left"});
  ASSERT_TRUE(s.wait_for([&] { return shows(s, "cambia opción") && !shows(s, "¿Cómo se llama"); }));
  EXPECT_TRUE(bar_on(s, "Segunda"));

  // Esc: there is no earlier menu, so the lesson starts again, its menu on the first item.
  s.send_keys({"Escape"});
  ASSERT_TRUE(s.wait_for([&] { return bar_on(s, "Primera") && !bar_on(s, "Segunda"); }));
  s.send_keys({"Enter"});

  // Right gives the question up: the field shows the answer.
  ASSERT_TRUE(s.wait_for_text(kAnswerStatus));
  s.send_keys({"Right"});
  ASSERT_TRUE(s.wait_for_text("Respuesta: printf"));
  ASSERT_TRUE(s.wait_for_text(kKeyStatus.substr(0, kKeyStatus.size() - 1)));
  s.send_keys({"Enter"});

  EXPECT_EQ(s.wait_exit(), 0);
  EXPECT_TRUE(s.modes_restored());
}

}  // namespace
