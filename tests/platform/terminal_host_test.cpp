// The terminal host on a pseudo-terminal in-process: refusals, keys from the terminal, and no output without changes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>
#include <csignal>
#include <deque>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/screen/console.hpp"
#include "platform/terminal/key_decoder.hpp"
#include "platform/terminal/tty.hpp"
#include "platform/terminal/host/terminal_host.hpp"
#include "platform/terminal/terminfo.hpp"
#include "platform/screen/colours.hpp"
#include "platform/text/cp437.hpp"
#include "support/latin1_locale.hpp"
#include "support/pty_output.hpp"
#include "support/scratch_dir.hpp"
#include "support/ansi_terminal.hpp"

using namespace cp437::literals;
using testing_support::ScopedEnv;
namespace key = platform::key;

namespace {

// A pseudo-terminal of 100x40; the test plays the terminal on the master side.
struct Pty {
  int master = -1;
  int slave = -1;
  Pty() {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
    winsize ws{};
    ws.ws_row = 40;
    ws.ws_col = 100;
    ioctl(master, TIOCSWINSZ, &ws);
    slave = open(ptsname(master), O_RDWR | O_NOCTTY);
  }
  ~Pty() {
    if (slave >= 0) close(slave);
    if (master >= 0) close(master);
  }
  // Everything the host has written since the last look.
  std::string output() const { return testing_support::read_all_written(master, slave); }
  void type(std::string_view bytes) { [[maybe_unused]] ssize_t n = write(master, bytes.data(), bytes.size()); }
};

// The terminal host on a pseudo-terminal of type `term_type`, with a console on it.
struct HostOnPty {
  explicit HostOnPty(const char* term_type) : term("TERM", term_type) {
    host = platform::open_terminal(pty.slave, pty.slave, error);
    if (host) con.emplace(*host);
  }
  Pty pty;
  ScopedEnv term;
  std::string error;
  std::unique_ptr<platform::Host> host;
  std::optional<platform::Console> con;
};

}  // namespace

TEST(TerminalHost, RefusesWhatIsNoTextTerminal) {
  struct Row {
    const char* name;
    bool in_pipe, out_pipe;
    const char* term;
    std::string_view reason;
  } rows[] = {
      {"input is a pipe", true, false, "xterm", "la entrada estándar no es un terminal."_cp},
      {"output is a pipe", false, true, "xterm", "la salida estándar no es un terminal."_cp},
      {"TERM unset", false, false, nullptr, "la variable TERM no está definida."_cp},
      {"TERM empty", false, false, "", "la variable TERM no está definida."_cp},
      {"TERM dumb", false, false, "dumb", "el terminal \"dumb\" no puede situar el cursor."_cp},
      {"unknown TERM", false, false, "no-such-terminal", "no conozco el tipo de terminal \"no-such-terminal\"."_cp},
  };
  for (const Row& r : rows) {
    Pty pty;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    ScopedEnv term("TERM", r.term);
    std::string error;
    auto host = platform::open_terminal(r.in_pipe ? fds[0] : pty.slave, r.out_pipe ? fds[1] : pty.slave, error);
    EXPECT_EQ(host, nullptr) << r.name;
    EXPECT_EQ(error, std::string("Tizamar necesita un terminal de texto: "_cp) + std::string(r.reason)) << r.name;
    close(fds[0]);
    close(fds[1]);
    // A refused terminal is left as it was.
    EXPECT_EQ(pty.output(), "") << r.name;
  }
}

TEST(TerminalHost, KeysArriveInOrderAndALoneEscAfterItsWait) {
  Pty pty;
  ScopedEnv term("TERM", "xterm-256color");
  ScopedEnv delay("ESCDELAY", nullptr);
  std::string error;
  auto host = platform::open_terminal(pty.slave, pty.slave, error);
  ASSERT_NE(host, nullptr) << error;
  pty.output();
  std::deque<platform::KeyCode> keys;
  pty.type("a\x1b[A\x03\xc3\xa9\x7f\r");
  while (keys.size() < 6 && host->wait_input(keys, 1000)) {
  }
  EXPECT_EQ(keys, (std::deque<platform::KeyCode>{'a', key::kUp, key::kBreak, 0x82, key::kBackspace, key::kReturn}));

  keys.clear();
  const auto start = std::chrono::steady_clock::now();
  pty.type("\x1b");
  EXPECT_TRUE(host->wait_input(keys, -1));
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(keys, std::deque<platform::KeyCode>{key::kEsc});
  EXPECT_GE(waited, std::chrono::milliseconds(20));

  keys.clear();
  const auto before = std::chrono::steady_clock::now();
  EXPECT_FALSE(host->wait_input(keys, 60));
  // The host counts its clock's whole milliseconds: measured finer, the wait may end
  // up to one short of them.
  EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(59));
  EXPECT_TRUE(keys.empty());
}

TEST(TerminalHost, PresentSendsNothingWhenNothingChangedAndLittleForOneCell) {
  HostOnPty t("xterm-256color");
  ASSERT_NE(t.host, nullptr) << t.error;
  platform::Console& con = *t.con;
  con.set_cursor_visible(false);
  con.set_attr(0x1F);
  con.clear_screen();
  con.flush();
  EXPECT_NE(t.pty.output(), "");
  con.flush();
  EXPECT_EQ(t.pty.output(), "");
  con.move_to(40, 12);
  con.put_char('X');
  con.flush();
  EXPECT_EQ(t.pty.output(), "\x1b[12;40HX");
  t.host.reset();
  // Leaving: the alternate screen is left with the cursor shown.
  const std::string leave = t.pty.output();
  EXPECT_NE(leave.find("\x1b[?25h"), std::string::npos);
  EXPECT_NE(leave.find("\x1b[?1049l"), std::string::npos);
}

// The picture moves the cursor with carriage returns and line feeds, so output
// modes that change them (a shell's "stty ocrnl onlret onocr") are off while the host draws.
TEST(TerminalHost, CarriageReturnsAndLineFeedsReachTheTerminalAsWritten) {
  Pty pty;
  termios modes{};
  ASSERT_EQ(tcgetattr(pty.slave, &modes), 0);
  modes.c_oflag |= OPOST | OCRNL | ONOCR | ONLRET;
  ASSERT_EQ(tcsetattr(pty.slave, TCSANOW, &modes), 0);
  ScopedEnv term("TERM", "xterm-256color");
  std::string error;
  auto host = platform::open_terminal(pty.slave, pty.slave, error);
  ASSERT_NE(host, nullptr) << error;
  platform::Console con(*host);
  con.set_cursor_visible(false);
  con.set_attr(0x1F);
  con.clear_screen();
  con.flush();
  pty.output();
  con.move_to(1, 12);
  con.write("una fila");
  con.move_to(1, 13);
  con.write("y otra");
  con.flush();
  EXPECT_EQ(pty.output(), "\x1b[12duna fila\n\ry otra");
}

// vt100's entry asks for pauses ("$<5>" after moving the cursor, "$<2>" after
// attributes); a terminal shown them would print them, so none may go out.
TEST(TerminalHost, NoPaddingRequestReachesTheTerminal) {
  HostOnPty t("vt100");
  ASSERT_NE(t.host, nullptr) << t.error;
  platform::Console& con = *t.con;
  con.set_attr(0x1F);
  con.clear_screen();
  for (int row = 1; row <= 25; row += 3) {
    con.move_to(row, row);
    con.put_char('X');
  }
  con.set_cursor_visible(true);
  con.flush();
  std::string sent = t.pty.output();
  con.release_for_child();
  con.reclaim_after_child();
  con.flush();
  t.host->bell();
  t.host.reset();
  sent += t.pty.output();
  EXPECT_NE(sent.find('X'), std::string::npos);
  EXPECT_EQ(sent.find("$<"), std::string::npos) << sent;
}

// After a child the terminal gets one picture, the one the console holds by then (here
// the lesson screen put back over the cleared one the child had), not the picture of
// before the child followed by the difference.
TEST(TerminalHost, ComingBackFromAChildDrawsTheRestoredPictureOnce) {
  HostOnPty t("xterm-256color");
  ASSERT_NE(t.host, nullptr) << t.error;
  platform::Console& con = *t.con;
  con.set_cursor_visible(false);
  con.set_attr(0x1F);
  con.clear_screen();
  con.move_to(40, 12);
  con.put_char('L');
  const platform::CellBlock lesson = con.copy_rect(platform::Rect{});
  con.flush();
  // The child gets a screen of its own, marked so that any of it sent again shows.
  con.set_attr(0x07);
  con.clear_screen();
  con.move_to(1, 1);
  for (int i = 0; i < 80; ++i) con.put_char(static_cast<std::uint8_t>('0' + i % 10));
  con.release_for_child();
  const std::string given = t.pty.output();
  EXPECT_NE(given.find("0123456789"), std::string::npos);

  con.paste_rect(lesson);
  con.reclaim_after_child();
  const std::string back = t.pty.output();
  EXPECT_EQ(back.find("0123"), std::string::npos);
  const std::string clear = "\x1b[H\x1b[2J";
  const std::size_t first = back.find(clear);
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(back.find(clear, first + 1), std::string::npos);
  EXPECT_NE(back.find('L', first), std::string::npos);
  con.flush();
  EXPECT_EQ(t.pty.output(), "");
}

// A child writes in the console's colours (white on black when the player runs one),
// not in the terminal's default ones: they are set on the terminal as it is handed over.
TEST(TerminalHost, TheChildGetsTheConsolesColoursOnTheTerminal) {
  HostOnPty t("xterm-256color");
  ASSERT_NE(t.host, nullptr) << t.error;
  platform::Console& con = *t.con;
  con.set_attr(0x1E);
  con.clear_screen();
  con.flush();
  t.pty.output();
  con.set_attr(0x0F);
  con.release_for_child();
  const std::string given = t.pty.output();
  const std::string normal = "\x1b(B\x1b[m";
  const std::size_t last_normal = given.rfind(normal);
  ASSERT_NE(last_normal, std::string::npos) << given;
  // White (15) and black (0) as the 256-colour palette holds the PC's.
  EXPECT_EQ(given.substr(last_normal + normal.size()), "\x1b[38;5;231m\x1b[48;5;16m") << ::testing::PrintToString(given);
  con.reclaim_after_child();
}

// Colours as the terminal's facts allow: the VGA colours themselves as red, green and
// blue where the entry has RGB or COLORTERM says so, else the palette numbers as before;
// NO_COLOR and an entry without colours win over COLORTERM. Yellow on blue is drawn,
// then the child is handed white on black.
TEST(TerminalHost, ColoursGoOutAsTheTerminalTakesThem) {
  struct Row {
    const char* term;
    const char* colorterm;
    const char* no_color;
    std::string picture;  // the colours of the picture, as sent
    std::string child;    // the colours set for the child
  } rows[] = {
      {"xterm-256color", nullptr, nullptr, "\x1b[38;5;227;48;5;19m", "\x1b[38;5;231m\x1b[48;5;16m"},
      {"xterm-256color", "yes", nullptr, "\x1b[38;5;227;48;5;19m", "\x1b[38;5;231m\x1b[48;5;16m"},
      {"xterm-256color", "truecolor", nullptr, "\x1b[38;2;255;255;85;48;2;0;0;170m",
       "\x1b[38;2;255;255;255m\x1b[48;2;0;0;0m"},
      {"xterm", "24bit", nullptr, "\x1b[38;2;255;255;85;48;2;0;0;170m", "\x1b[38;2;255;255;255m\x1b[48;2;0;0;0m"},
      {"xterm-direct", nullptr, nullptr, "\x1b[38;2;255;255;85;48;2;0;0;170m",
       "\x1b[38;2;255;255;255m\x1b[48;2;0;0;0m"},
      {"tmux-256color", "truecolor", nullptr, "\x1b[38;2;255;255;85;48;2;0;0;170m",
       "\x1b[38;2;255;255;255m\x1b[48;2;0;0;0m"},
      {"xterm-16color", nullptr, nullptr, "\x1b[93;44m", "\x1b[97m\x1b[40m"},
      {"xterm", nullptr, nullptr, "\x1b[1;33;44m", "\x1b[1m\x1b[37m\x1b[40m"},
      {"xterm-256color", "truecolor", "1", "\x1b[1;7m", "\x1b[1m"},
      {"vt100", "truecolor", nullptr, "\x1b[1;7m", "\x1b[1m"},
  };
  for (const Row& r : rows) {
    const std::string name = std::string(r.term) + " COLORTERM=" + (r.colorterm ? r.colorterm : "") +
                             " NO_COLOR=" + (r.no_color ? r.no_color : "");
    ScopedEnv colorterm("COLORTERM", r.colorterm);
    ScopedEnv no_color("NO_COLOR", r.no_color);
    HostOnPty t(r.term);
    ASSERT_NE(t.host, nullptr) << t.error;
    platform::Console& con = *t.con;
    con.set_cursor_visible(false);
    con.set_attr(0x07);
    con.clear_screen();
    con.move_to(10, 5);
    con.set_attr(0x1E);
    con.write("X");
    con.flush();
    const std::string picture = t.pty.output();
    EXPECT_NE(picture.find(r.picture + "X"), std::string::npos) << name << ": " << ::testing::PrintToString(picture);
    EXPECT_EQ(picture.find("38;2;") != std::string::npos, r.picture.find("38;2;") != std::string::npos) << name;
    con.set_attr(0x0F);
    con.release_for_child();
    const std::string given = t.pty.output();
    EXPECT_TRUE(given.ends_with(r.child)) << name << ": " << ::testing::PrintToString(given);
    con.reclaim_after_child();
  }
}

// The player's main screen, as its golden file holds it (25 rows of glyphs, 25 of attributes in hex).
static platform::Screen main_screen() {
  std::ifstream in(std::string(TIZAMAR_SOURCE_DIR) + "/tests/player/golden/main_screen_c.txt", std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  platform::Screen screen;
  if (lines.size() < 50) return screen;
  for (int row = 1; row <= 25; ++row) {
    const std::string& text = lines[static_cast<std::size_t>(row - 1)];
    const std::string& attrs = lines[static_cast<std::size_t>(row + 24)];
    std::size_t i = 0;
    for (int col = 1; col <= 80 && i < text.size(); ++col) {
      const long u = cp437::next_utf8(text, i);
      const int ch = u < 0 ? '?' : cp437::encode_char(static_cast<char32_t>(u));
      const auto attr = static_cast<std::uint8_t>(std::stoi(attrs.substr(static_cast<std::size_t>(col - 1) * 2, 2), nullptr, 16));
      screen.at(col, row) = platform::Cell{static_cast<std::uint8_t>(ch < 0 ? '?' : ch), attr};
    }
  }
  return screen;
}

// The first cell in which the terminal does not show `screen` drawn at `depth`, as "col,row: ..."; empty when none.
static std::string first_difference(const testing_support::AnsiTerminal& shown, const platform::Screen& screen,
                                    platform::ColourDepth depth) {
  for (int row = 1; row <= 25; ++row) {
    for (int col = 1; col <= 80; ++col) {
      const platform::Cell c = screen.at(col, row);
      const platform::CellLook look = platform::cell_look(c.attr, depth);
      testing_support::VirtualTerminal::Cell want;
      if (c.ch != ' ' && c.ch != 0 && c.ch != 0xFF && !look.blank) {
        want.glyph.clear();
        cp437::append_utf8(want.glyph, cp437::kGlyph[c.ch]);
      }
      want.pen = {look.fg, look.bg, look.bold, look.blink, look.reverse};
      const testing_support::VirtualTerminal::Cell& got = shown.screen().at(col, row);
      if (!testing_support::VirtualTerminal::look_alike(got, want))
        return std::to_string(col) + "," + std::to_string(row) + ": '" + got.glyph + "' fg" +
               std::to_string(got.pen.fg) + " bg" + std::to_string(got.pen.bg) + ", not '" + want.glyph + "' fg" +
               std::to_string(want.pen.fg) + " bg" + std::to_string(want.pen.bg);
    }
  }
  return "";
}

// Each common terminal type draws the main screen through its own terminfo entry:
// what reaches the terminal, carried out as such a terminal would, shows every
// glyph in its place (the frames whole, nothing shifted by padding text) in the
// colours and attributes its depth gives, both on a terminal of the screen's
// size, where the last cell matters, and on a bigger one; so do the pictures
// after it, which scroll a listing with the entry's own way of moving rows.
TEST(TerminalHost, EveryCommonTerminalTypeShowsTheFirstScreenWhole) {
  const platform::Screen first = main_screen();
  ASSERT_EQ(first.at(1, 1).ch, 0xC9) << "the golden main screen begins with its frame";
  // Then a listing between the frames, and the same listing a line further on, which
  // the terminal is made to scroll where it can.
  auto listing = [&](int from) {
    platform::Screen s = first;
    for (int row = 5; row <= 21; ++row) {
      const std::string line = "l\xa1nea " + std::to_string(from + row) + " \xb3 \xc4\xc4\xc4 " + std::string(40, 'a' + (from + row) % 26);
      for (std::size_t k = 0; k < line.size(); ++k)
        s.at(3 + static_cast<int>(k), row) = platform::Cell{static_cast<std::uint8_t>(line[k]), 0x1E};
    }
    return s;
  };
  const platform::Screen pictures[] = {first, listing(0), listing(1), listing(0)};
  struct Row {
    const char* term;
    platform::ColourDepth depth;
  } rows[] = {
      {"vt100", platform::ColourDepth::kMono},          {"vt220", platform::ColourDepth::kMono},
      {"linux", platform::ColourDepth::kColour8},       {"xterm", platform::ColourDepth::kColour8},
      {"xterm-256color", platform::ColourDepth::kColour256}, {"screen", platform::ColourDepth::kColour8},
      {"tmux-256color", platform::ColourDepth::kColour256},  {"vt102", platform::ColourDepth::kMono},
      {"screen-256color", platform::ColourDepth::kColour256}, {"xterm-direct", platform::ColourDepth::kTrueColour},
  };
  ScopedEnv colorterm("COLORTERM", nullptr);
  ScopedEnv no_color("NO_COLOR", nullptr);
  ScopedEnv no_blink("TIZAMAR_NO_BLINK", nullptr);
  for (const Row& r : rows) {
    for (const auto& [cols, rows_shown] : {std::pair{80, 25}, std::pair{100, 30}}) {
      const std::string name = std::string(r.term) + " " + std::to_string(cols) + "x" + std::to_string(rows_shown);
      Pty pty;
      winsize ws{};
      ws.ws_col = static_cast<unsigned short>(cols);
      ws.ws_row = static_cast<unsigned short>(rows_shown);
      ioctl(pty.master, TIOCSWINSZ, &ws);
      ScopedEnv term("TERM", r.term);
      std::string error;
      auto host = platform::open_terminal(pty.slave, pty.slave, error);
      ASSERT_NE(host, nullptr) << name << ": " << error;
      const platform::TerminalDescription d = platform::describe_terminal(r.term, platform::MissingStrings::kEmpty);
      testing_support::AnsiTerminal shown(rows_shown, cols,
                                          d.auto_margins && !d.eat_newline_glitch
                                              ? testing_support::Margins::kWrapAtOnce
                                              : testing_support::Margins::kWrapOnNextCharacter,
                                          d.back_colour_erase);
      int picture = 0;
      for (const platform::Screen& screen : pictures) {
        const std::string at = name + ", picture " + std::to_string(++picture);
        host->present(screen, platform::CursorView{1, 1, false}, platform::VideoMode::kColour80);
        const std::string sent = pty.output();
        EXPECT_EQ(sent.find("$<"), std::string::npos) << at;
        shown.feed(sent);
        EXPECT_EQ(shown.error(), "") << at;
        EXPECT_EQ(first_difference(shown, screen, r.depth), "") << at;
      }
    }
  }
}

// At start-up the terminal is asked whether it repeats a glyph of several bytes; its
// answer decides whether a frame's double lines go out as one and a repeat. Keys typed
// while it answers come once each, and a report that comes too late is no key. The
// first picture covers the question's cells: the terminal shows exactly the picture.
TEST(TerminalHost, TheTerminalIsAskedWhetherItRepeatsGlyphsOfSeveralBytes) {
  struct Row {
    const char* name;
    std::string answer;  // typed once the question is seen; empty: nothing is
    bool repeats;
    std::deque<platform::KeyCode> keys;
  } rows[] = {
      {"xterm: the cursor on column 3", "\x1b[2;3R\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c", true, {}},
      {"tmux: on column 2", "\x1b[2;2R\x1b[?1;2c", false, {}},
      {"no position, attributes only", "\x1b[?62c", false, {}},
      {"keys typed around the answer", "a\x1b[2;3Rb\x1b[?62cc", true, {'a', 'b', 'c'}},
      {"no answer", "", false, {}},
  };
  const platform::Screen first = main_screen();
  ASSERT_EQ(first.at(2, 1).ch, 0xCD) << "the golden main screen's frame has double lines";
  ScopedEnv term("TERM", "xterm-256color");
  ScopedEnv colorterm("COLORTERM", nullptr);
  ScopedEnv no_color("NO_COLOR", nullptr);
  for (const Row& r : rows) {
    Pty pty;
    winsize ws{};
    ws.ws_col = 80;
    ws.ws_row = 25;
    ioctl(pty.master, TIOCSWINSZ, &ws);
    // The terminal's answer is there before the host asks: the host waits 150 ms for
    // it, which a test answering once asked could miss on a busy machine. The host
    // cannot tell the difference. Raw, so that the line discipline neither echoes the
    // answer nor holds it for a line's end.
    termios raw{};
    ASSERT_EQ(tcgetattr(pty.slave, &raw), 0);
    cfmakeraw(&raw);
    ASSERT_EQ(tcsetattr(pty.slave, TCSANOW, &raw), 0);
    pty.type(r.answer);
    std::string error;
    const auto opening = std::chrono::steady_clock::now();
    auto host = platform::open_terminal(pty.slave, pty.slave, error);
    const auto opened = std::chrono::steady_clock::now();
    ASSERT_NE(host, nullptr) << r.name << ": " << error;
    // The host waits a short while for an answer (150 ms), not as long as a second, the
    // decoder's wait for the rest of a reply begun: only a second tells those apart.
    EXPECT_LT(opened - opening, std::chrono::milliseconds(platform::KeyDecoder::kReplyWaitMs)) << r.name;
    host->present(first, platform::CursorView{1, 1, false}, platform::VideoMode::kColour80);
    const std::string sent = pty.output();
    constexpr std::string_view kQuestion = "\x1b[2;1H\u2550\x1b[1b\x1b[6n\x1b[c";
    const std::size_t question = sent.find(kQuestion);
    ASSERT_NE(question, std::string::npos) << r.name;
    const std::string picture = sent.substr(question + kQuestion.size());
    EXPECT_EQ(testing_support::repeats_a_double_line(picture), r.repeats) << r.name << ": " << testing::PrintToString(picture);
    testing_support::AnsiTerminal shown(25, 80, testing_support::Margins::kWrapOnNextCharacter, true);
    shown.feed(sent);
    EXPECT_EQ(shown.error(), "") << r.name;
    EXPECT_EQ(first_difference(shown, first, platform::ColourDepth::kColour256), "") << r.name;
    // A report coming after the wait, then a key.
    pty.type("\x1b[2;3R\x1b[?62cz");
    std::deque<platform::KeyCode> keys;
    while (host->wait_input(keys, 300)) {
    }
    std::deque<platform::KeyCode> want = r.keys;
    want.push_back('z');
    EXPECT_EQ(keys, want) << r.name;
  }
}

// A command's output stays over the lesson screen: taking the terminal back after it
// repaints nothing, and what the console writes afterwards is sent, cell by cell.
TEST(TerminalHost, WhatACommandWroteStaysUntilTheConsoleWritesOverIt) {
  HostOnPty t("xterm-256color");
  ASSERT_NE(t.host, nullptr) << t.error;
  platform::Console& con = *t.con;
  con.set_attr(0x1E);
  con.clear_screen();
  con.move_to(1, 5);
  con.write("LECCION");
  con.flush();
  con.move_to(1, 10);
  con.release_for_child();
  t.pty.output();
  platform::tty::write_all(t.pty.slave, "salida de la orden\r\n");
  t.pty.output();
  con.reclaim_after_child(platform::ChildOutput::kStays);
  con.flush();
  const std::string back = t.pty.output();
  EXPECT_EQ(back.find("LECCION"), std::string::npos) << ::testing::PrintToString(back);
  EXPECT_EQ(back.find("\x1b[2J"), std::string::npos) << ::testing::PrintToString(back);
  con.move_to(3, 12);
  con.write("Z");
  con.flush();
  const std::string later = t.pty.output();
  EXPECT_NE(later.find("Z"), std::string::npos) << ::testing::PrintToString(later);
  EXPECT_EQ(later.find("LECCION"), std::string::npos);
}

// While a child's output waits to be read (after "- /r"), a resize repaints nothing of
// the player's: the child's picture stays, and the player's comes back afterwards.
TEST(TerminalHost, AResizeWhileTheChildsOutputIsShownRepaintsNothing) {
  HostOnPty t("xterm-256color");
  ASSERT_NE(t.host, nullptr) << t.error;
  platform::Console& con = *t.con;
  con.set_attr(0x1E);
  con.clear_screen();
  con.move_to(1, 5);
  con.write("LECCION");
  con.flush();
  con.release_for_child();
  t.host->begin_prompt_after_child("(pulse Return para continuar) ");
  t.pty.output();
  raise(SIGWINCH);
  std::deque<platform::KeyCode> keys;
  t.host->wait_input(keys, 50);
  EXPECT_EQ(t.pty.output(), "");
  t.host->end_prompt_after_child();
  con.reclaim_after_child();
  EXPECT_NE(t.pty.output().find("LECCION"), std::string::npos);
}

// Keys typed while the terminal is too small would act on a lesson nobody sees: each
// is dropped with the bell.
TEST(TerminalHost, KeysTypedWhileTheTerminalIsTooSmallAreDroppedWithTheBell) {
  HostOnPty t("xterm-256color");
  ASSERT_NE(t.host, nullptr) << t.error;
  platform::Console& con = *t.con;
  con.flush();
  const auto resize = [&](unsigned short rows, unsigned short cols) {
    winsize ws{};
    ws.ws_row = rows;
    ws.ws_col = cols;
    ioctl(t.pty.master, TIOCSWINSZ, &ws);
    raise(SIGWINCH);
  };
  resize(20, 60);
  t.pty.type("x");
  // The wait goes on while the terminal is too small, whatever its limit; a resize back ends it.
  std::thread grow([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    resize(40, 100);
  });
  std::deque<platform::KeyCode> keys;
  t.host->wait_input(keys, 0);
  grow.join();
  const std::string shown = t.pty.output();
  EXPECT_NE(shown.find("demasiado pequeña"), std::string::npos);
  EXPECT_NE(shown.find('\a'), std::string::npos);
  t.host->wait_input(keys, 50);
  EXPECT_TRUE(keys.empty()) << keys.front();
}

// The locale's character set on the terminal: line drawing through the alternate
// set where UTF-8 is not spoken, letters as the set's bytes or "?", and keys read in it.
TEST(TerminalHost, TheLocalesCharacterSetGoesOutAndComesIn) {
  const std::optional<std::string> latin1 = testing_support::latin1_locale_path();
  struct Row {
    const char* locale;
    const char* term;
    std::string shown;  // a single line ─, then ñ
    std::string typed;  // ñ as the terminal sends it
  };
  const Row rows[] = {
      {"C.UTF-8", "xterm", "\xe2\x94\x80\xc3\xb1", "\xc3\xb1"},
      {"C", "xterm", "\x1b(0q\x1b(Bn", "\xc3\xb1"},
      {"C", "vt100", "\x0eq\x0fn", "\xc3\xb1"},
      {testing_support::kLatin1Locale, "xterm", "\x1b(0q\x1b(B\xf1", "\xf1"},
  };
  bool skipped = false;
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.locale) + " " + r.term);
    const bool needs_latin1 = std::string_view(r.locale) == testing_support::kLatin1Locale;
    if (needs_latin1 && !latin1) {
      skipped = true;
      continue;
    }
    ScopedEnv locale("LC_ALL", r.locale);
    ScopedEnv path("LOCPATH", needs_latin1 ? latin1->c_str() : nullptr);
    HostOnPty t(r.term);
    ASSERT_NE(t.host, nullptr) << t.error;
    platform::Console& con = *t.con;
    con.set_attr(0x07);
    con.clear_screen();
    con.flush();
    const std::string start = t.pty.output();
    // vt100 reaches its line drawing once it is enabled.
    if (std::string_view(r.term) == "vt100") {
      EXPECT_NE(start.find("\x1b)0"), std::string::npos);
    }
    con.move_to(10, 5);
    con.put_char(0xC4);
    con.put_char(0xA4);
    con.flush();
    const std::string sent = t.pty.output();
    EXPECT_NE(sent.find(r.shown), std::string::npos) << testing::PrintToString(sent);
    std::deque<platform::KeyCode> keys;
    t.pty.type(r.typed + "x");
    while (keys.size() < 2 && t.host->wait_input(keys, 1000)) {
    }
    EXPECT_EQ(keys, (std::deque<platform::KeyCode>{0xA4, 'x'}));
  }
  if (skipped) GTEST_SKIP() << "no ISO-8859-1 locale could be made (localedef and the locales package)";
}
