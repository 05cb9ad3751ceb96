// console_demo: draws a known picture through the terminal host and echoes the keys it reads,
// so that end-to-end tests can compare the terminal with the cell model.
//
//   console_demo [--mono] [--pid-file PATH] [--model PATH] [--child COMMAND]
//
// The picture: every foreground on every background (rows 2-9), blinking text
// (row 10), code page 437 glyphs (rows 11-13), a double frame (rows 14-16), the
// last cell of the screen (80,25). Row 20 lists the last keys read as hex codes,
// row 21 counts Ctrl-C breaks, row 22 reports a child run. The cursor is shown
// at (5,23) while the demo waits for a key.
// Keys: q ends; h hides or shows the cursor; r runs COMMAND over the screen
// (through /bin/sh -c) and repaints afterwards.
// After every change the cell model goes to PATH (25 rows of glyphs, 25 rows of
// attributes as hex, then "cursor COL ROW VISIBLE"), written whole by a rename.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <string>

#include "platform/screen/console.hpp"
#include "platform/terminal/host/terminal_host.hpp"
#include "platform/text/cp437.hpp"

using namespace cp437::literals;

namespace {

struct Options {
  bool mono = false;
  std::string pid_file;
  std::string model;
  std::string child;
};

void write_model(const platform::Console& con, bool cursor_shown, const std::string& path) {
  if (path.empty()) return;
  const std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp);
    out << con.screen().snapshot() << "cursor " << con.col() << ' ' << con.row() << ' ' << (cursor_shown ? 1 : 0)
        << '\n';
  }
  std::rename(tmp.c_str(), path.c_str());
}

void draw_picture(platform::Console& con) {
  con.set_attr(0x07);
  con.clear_screen();
  con.move_to(1, 1);
  con.set_attr(0x0F);
  con.write("Demostración de la consola"_cp);
  for (int bg = 0; bg < 8; ++bg)
    for (int fg = 0; fg < 16; ++fg) {
      con.set_attr(static_cast<std::uint8_t>(fg + 16 * bg));
      con.move_to(1 + fg, 2 + bg);
      con.put_char(static_cast<std::uint8_t>(fg < 10 ? '0' + fg : 'A' + fg - 10));
    }
  con.set_attr(0x8E);
  con.move_to(1, 10);
  con.write("PARPADEO");
  con.set_attr(0xF1);
  con.move_to(10, 10);
  con.write("AZUL/GRIS");
  con.set_attr(0x07);
  con.move_to(1, 11);
  for (int b = 1; b < 32; ++b) con.put_char(b == 7 || b == 8 || b == 10 || b == 13 ? '.' : static_cast<std::uint8_t>(b));
  con.put_char(0x7F);
  con.move_to(1, 12);
  for (int b = 0x80; b < 0xC0; ++b) con.put_char(static_cast<std::uint8_t>(b));
  con.move_to(1, 13);
  for (int b = 0xC0; b < 0x100; ++b) con.put_char(static_cast<std::uint8_t>(b));
  con.set_attr(0x1E);
  con.move_to(1, 14);
  con.write("╔══════╗"_cp);
  con.move_to(1, 15);
  con.write("║ ¡Olé!║"_cp);
  con.move_to(1, 16);
  con.write("╚══════╝"_cp);
  con.set_attr(0x4F);
  con.move_to(80, 25);
  con.put_char('#');
  con.set_attr(0x07);
  con.move_to(1, 20);
  con.write("Teclas:");
  con.move_to(1, 21);
  con.write("Interrupciones: 0");
}

std::string hex4(unsigned k) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%04X", k);
  return buf;
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--mono") {
      opt.mono = true;
    } else if ((a == "--pid-file" || a == "--model" || a == "--child") && i + 1 < argc) {
      (a == "--pid-file" ? opt.pid_file : a == "--model" ? opt.model : opt.child) = argv[++i];
    } else {
      std::fprintf(stderr, "console_demo: unknown argument %s\n", a.c_str());
      return 2;
    }
  }
  if (!opt.pid_file.empty()) std::ofstream(opt.pid_file) << getpid() << '\n';

  std::string error;
  auto host = platform::open_terminal(error);
  if (!host) {
    std::fprintf(stderr, "%s\n", cp437::to_utf8(error).c_str());
    return 3;
  }
  platform::Console con(*host);
  int breaks = 0;
  con.set_break_hook([&] {
    ++breaks;
    con.set_attr(0x07);
    con.move_to(1, 21);
    con.write("Interrupciones: " + std::to_string(breaks));
  });
  con.save_video_state();
  con.enter_text_mode(opt.mono);
  con.set_cursor_visible(false);
  draw_picture(con);

  std::deque<std::string> shown;
  bool cursor_shown = true;
  for (;;) {
    con.move_to(5, 23);
    con.set_cursor_visible(cursor_shown);
    write_model(con, cursor_shown, opt.model);
    const platform::KeyCode k = con.read_key();
    shown.push_back(hex4(k));
    if (shown.size() > 14) shown.pop_front();
    std::string line = "Teclas:";
    for (const std::string& s : shown) line += " " + s;
    line.resize(80, ' ');
    con.set_attr(0x07);
    con.move_to(1, 20);
    con.write(line);
    if (k == 'q') break;
    if (k == 'h') cursor_shown = !cursor_shown;
    if (k == 'r' && !opt.child.empty()) {
      con.move_to(1, 24);
      con.release_for_child();
      const int status = std::system(opt.child.c_str());
      con.reclaim_after_child();
      con.set_attr(0x07);
      con.move_to(1, 22);
      con.write("Hijo terminado: " + std::to_string(status));
    }
  }
  con.restore_video_state();
  con.set_cursor_visible(true);
  con.clear_screen();
  con.flush();
  return 0;
}
