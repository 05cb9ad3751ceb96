// The terminal description: padding requests stripped from every capability, parameters expanded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal/terminfo.hpp"

namespace {

using platform::MissingStrings;
using platform::TerminalDescription;

// The pointers refer to the fields of d, so the list may be used just as long as d lives. A
// capability takes part in the padding test only if it is named here; a new string field has to be
// added by hand.
std::vector<const std::string*> every_string(const TerminalDescription& d) {
  return {&d.clear,          &d.hide_cursor,      &d.show_cursor,    &d.enter_alternate,  &d.leave_alternate,
          &d.normal_attributes, &d.bold,         &d.blink,          &d.reverse,          &d.bell,
          &d.cursor_address, &d.set_foreground,   &d.set_background, &d.scroll_region,    &d.scroll_forward,
          &d.scroll_forward_n, &d.scroll_reverse, &d.scroll_reverse_n, &d.delete_line,    &d.delete_lines_n,
          &d.insert_line,    &d.insert_lines_n};
}

TEST(TerminalDescription, NoCapabilityKeepsAPaddingRequest) {
  for (const char* term : {"vt100", "vt220", "linux", "xterm-256color", "screen", "tmux-256color"}) {
    const TerminalDescription d = platform::describe_terminal(term, MissingStrings::kEmpty);
    ASSERT_TRUE(d.known) << term;
    EXPECT_TRUE(d.cursor_addressing) << term;
    // Looking for the opening "$<" also catches a request that was cut off before its ">". An
    // empty string passes too, which is why two vt100 capabilities are compared with their exact
    // text below.
    for (const std::string* s : every_string(d)) EXPECT_EQ(s->find("$<"), std::string::npos) << term << ": " << *s;
  }
  // vt100 asks for them in its cursor motion, its attributes and its clear.
  const TerminalDescription vt100 = platform::describe_terminal("vt100", MissingStrings::kEmpty);
  // The arguments count from 0, row first, while the sequence counts from 1: row 3, column 4
  // becomes "4;5".
  EXPECT_EQ(platform::expand(vt100.cursor_address, 3, 4), "\x1b[4;5H");
  EXPECT_EQ(vt100.clear, "\x1b[H\x1b[J");
}

TEST(TerminalDescription, PaddingOfAnyFormIsDroppedAndTheRestKept) {
  struct Case {
    const char* in;
    const char* out;
  };
  for (const Case& c : {Case{"\x1b[m\x0f$<2>", "\x1b[m\x0f"}, Case{"$<5*/>\x1b[H", "\x1b[H"},
                        Case{"a$<1>b$<2>c", "abc"}, Case{"$5 costs $<", "$5 costs $<"}, Case{"", ""}})
    EXPECT_EQ(platform::without_padding(c.in), c.out) << c.in;
}

TEST(TerminalDescription, AnUnknownTerminalGetsTheCommonFormsOnlyWhenAskedFor) {
  // The flag known stays false in both modes, so it tells whether the terminal was found even when
  // the strings have been filled in.
  const TerminalDescription bare = platform::describe_terminal("no-such-terminal-here", MissingStrings::kEmpty);
  EXPECT_FALSE(bare.known);
  EXPECT_EQ(bare.clear, "");
  const TerminalDescription ansi = platform::describe_terminal("no-such-terminal-here", MissingStrings::kAnsiForms);
  EXPECT_FALSE(ansi.known);
  EXPECT_EQ(ansi.clear, "\x1b[H\x1b[2J");
  EXPECT_EQ(ansi.enter_alternate, "\x1b[?1049h");
  EXPECT_EQ(ansi.show_cursor, "\x1b[?25h");
}

}  // namespace
