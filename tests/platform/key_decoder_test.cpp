// Terminal input bytes to key codes: every key of every terminal family, the Esc wait, split input.
#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "platform/terminal/key_decoder.hpp"

using platform::KeyCode;
using platform::KeyDecoder;
namespace key = platform::key;

namespace {

std::string hex(const std::deque<KeyCode>& keys) {
  std::ostringstream s;
  for (KeyCode k : keys) s << std::hex << std::uppercase << k << ' ';
  return s.str();
}

std::string hex(std::initializer_list<KeyCode> keys) { return hex(std::deque<KeyCode>(keys)); }
std::string hex(const std::vector<KeyCode>& keys) { return hex(std::deque<KeyCode>(keys.begin(), keys.end())); }

// Feeds the bytes at once, then lets any held-back bytes expire.
std::deque<KeyCode> decode_all(std::string_view bytes) {
  KeyDecoder d;
  std::deque<KeyCode> out;
  d.feed(bytes, 1000, out);
  d.expire(1000 + d.wait_ms(), out);
  return out;
}

struct KeyRow {
  const char* family;
  std::string bytes;
  std::vector<KeyCode> keys;
};

const KeyRow kKeyRows[] = {
    // Plain bytes, whatever the terminal.
    {"any", "a", {'a'}},
    {"any", "Z~ ", {'Z', '~', ' '}},
    {"any", "\r", {key::kReturn}},
    {"any", "\n", {key::kReturn}},
    {"any", "\x7f", {key::kBackspace}},
    {"any", "\b", {key::kBackspace}},
    {"any", "\t", {key::kTab}},
    {"any", "\x03", {key::kBreak}},
    {"any", "\x10", {key::kCtrlPrtSc}},
    {"any", "\x1a", {0x1A}},
    {"any", "\x1b", {key::kEsc}},
    // UTF-8 characters become code page 437; those it lacks vanish.
    {"any", "\xc3\xa9", {0x82}},          // é
    {"any", "\xc3\xb1\xc3\x91", {0xA4, 0xA5}},  // ñ Ñ
    {"any", "\xc2\xbf", {0xA8}},          // ¿
    {"any", "\xe2\x96\x91", {0xB0}},      // ░
    {"any", "\xe2\x82\xac" "a", {'a'}},   // € has no CP437 form
    {"any", "\xf0\x9f\x98\x80" "b", {'b'}},  // an emoji neither
    {"any", "\xff" "c", {'c'}},           // not UTF-8 at all
    {"any", "\xc3" "d", {'d'}},           // a lead byte cut short
    // Characters on the control positions of code page 437 would act as Return,
    // Esc or Backspace: they vanish too.
    {"any", "\xe2\x99\xaa" "e", {'e'}},      // ♪ on 13
    {"any", "\xe2\x86\x90" "f", {'f'}},      // ← on 27
    {"any", "\xe2\x97\x98\xe2\x80\xa2", {}},  // ◘ on 8, • on 7
    {"any", "\xe2\x8c\x82" "g", {'g'}},      // ⌂ on 127
    // xterm, normal cursor mode.
    {"xterm", "\x1b[A", {key::kUp}},
    {"xterm", "\x1b[B", {key::kDown}},
    {"xterm", "\x1b[C", {key::kRight}},
    {"xterm", "\x1b[D", {key::kLeft}},
    {"xterm", "\x1b[H", {key::kHome}},
    {"xterm", "\x1b[F", {key::kEnd}},
    {"xterm", "\x1b[2~", {key::kInsert}},
    {"xterm", "\x1b[3~", {key::kDelete}},
    {"xterm", "\x1b[5~", {key::kPgUp}},
    {"xterm", "\x1b[6~", {key::kPgDn}},
    {"xterm", "\x1b[5;5~", {key::kCtrlPgUp}},
    {"xterm", "\x1b[6;5~", {key::kCtrlPgDn}},
    {"xterm", "\x1b[5;3~", {key::kCtrlPgUp}},  // Alt-PgUp stands in
    {"xterm", "\x1b[6;3~", {key::kCtrlPgDn}},
    {"xterm", "\x1bOP", {key::kF1}},
    {"xterm", "\x1bOQ", {key::kF2}},
    {"xterm", "\x1bOR", {key::kF3}},
    {"xterm", "\x1bOS", {key::kF4}},
    {"xterm", "\x1b[15~", {key::kF5}},
    {"xterm", "\x1b[17~", {key::kF6}},
    {"xterm", "\x1b[18~", {key::kF7}},
    {"xterm", "\x1b[19~", {key::kF8}},
    {"xterm", "\x1b[20~", {key::kF9}},
    {"xterm", "\x1b[21~", {key::kF10}},
    {"xterm", "\x1b[1;5D", {0x7300}},
    {"xterm", "\x1b[1;5C", {0x7400}},
    {"xterm", "\x1b[Z", {0x0F00}},
    // xterm, application cursor mode.
    {"xterm app", "\x1bOA", {key::kUp}},
    {"xterm app", "\x1bOB", {key::kDown}},
    {"xterm app", "\x1bOC", {key::kRight}},
    {"xterm app", "\x1bOD", {key::kLeft}},
    {"xterm app", "\x1bOH", {key::kHome}},
    {"xterm app", "\x1bOF", {key::kEnd}},
    // tmux and screen.
    {"tmux/screen", "\x1b[1~", {key::kHome}},
    {"tmux/screen", "\x1b[4~", {key::kEnd}},
    {"tmux/screen", "\x1bOP", {key::kF1}},
    {"tmux/screen", "\x1b[5;5~", {key::kCtrlPgUp}},
    {"tmux/screen", "\x1b[6;5~", {key::kCtrlPgDn}},
    // The Linux console: its own F1-F5, Alt as an Esc prefix.
    {"linux", "\x1b[[A", {key::kF1}},
    {"linux", "\x1b[[B", {key::kF2}},
    {"linux", "\x1b[[C", {key::kF3}},
    {"linux", "\x1b[[D", {key::kF4}},
    {"linux", "\x1b[[E", {key::kF5}},
    {"linux", "\x1b[1~", {key::kHome}},
    {"linux", "\x1b[4~", {key::kEnd}},
    {"linux", "\x1b\x1b[5~", {key::kCtrlPgUp}},
    {"linux", "\x1b\x1b[6~", {key::kCtrlPgDn}},
    // rxvt.
    {"rxvt", "\x1b[11~", {key::kF1}},
    {"rxvt", "\x1b[12~", {key::kF2}},
    {"rxvt", "\x1b[13~", {key::kF3}},
    {"rxvt", "\x1b[14~", {key::kF4}},
    {"rxvt", "\x1b[7~", {key::kHome}},
    {"rxvt", "\x1b[8~", {key::kEnd}},
    {"rxvt", "\x1b[5^", {key::kCtrlPgUp}},
    {"rxvt", "\x1b[6^", {key::kCtrlPgDn}},
    {"rxvt", "\x1bOd", {0x7300}},
    {"rxvt", "\x1bOc", {0x7400}},
    // Alt+key: the scan code of its place, capitals alike.
    {"alt", "\x1bq", {0x1000}},
    {"alt", "\x1bp", {0x1900}},
    {"alt", "\x1b" "a", {0x1E00}},
    {"alt", "\x1bl", {0x2600}},
    {"alt", "\x1bz", {0x2C00}},
    {"alt", "\x1bm", {0x3200}},
    {"alt", "\x1bM", {0x3200}},
    {"alt", "\x1b" "1", {0x7800}},
    {"alt", "\x1b" "0", {0x8100}},
    {"alt", "\x1bO", {0x1800}},  // Alt-O alone is no SS3 sequence
    {"alt", "\x1b[", {key::kEsc, '['}},
    {"alt", "\x1b\xc3\xa9", {key::kEsc, 0x82}},
    // Unknown sequences vanish whole instead of typing their bytes.
    {"unknown", "\x1b[1;2P" "x", {'x'}},
    {"unknown", "\x1b[99~" "x", {'x'}},
    {"unknown", "\x1bO2P" "x", {'x'}},
    {"unknown", "\x1b[[Z" "x", {'x'}},
    // The terminal's replies to questions are no keys, whatever they hold.
    {"reply", "\x1b[?62;4;22c" "x", {'x'}},
    {"reply", "x\x1b[?1;2c", {'x'}},
    {"reply", "\x1b_Gi=31;OK\x1b\\" "\x1b[?62c" "q", {'q'}},
    {"reply", "\x1b_Gi=31;EINVAL:Zero width\x1b\\" "\r", {key::kReturn}},
    {"reply", "\x1b[2;3R" "x", {'x'}},
    // Several keys in one read keep their order.
    {"mixed", "a\x1b[Ab\x1bOP\r", {'a', key::kUp, 'b', key::kF1, key::kReturn}},
    {"mixed", "\x1b\x1b", {key::kEsc, key::kEsc}},
    {"mixed", "\x1b\x1b[A", {key::kEsc, key::kUp}},
    {"mixed", "\x03\x03x", {key::kBreak, key::kBreak, 'x'}},
};

}  // namespace

TEST(KeyDecoder, EveryKeyOfEveryTerminalFamily) {
  for (const KeyRow& r : kKeyRows) {
    EXPECT_EQ(hex(decode_all(r.bytes)), hex(r.keys)) << r.family << ": " << testing::PrintToString(r.bytes);
  }
}

TEST(KeyDecoder, EverySequenceArrivingByteByByteGivesTheSameKeys) {
  for (const KeyRow& r : kKeyRows) {
    KeyDecoder d;
    std::deque<KeyCode> out;
    std::int64_t t = 0;
    for (char c : r.bytes) d.feed(std::string_view(&c, 1), t += 5, out);  // well within the wait
    d.expire(t + d.wait_ms(), out);
    EXPECT_EQ(hex(out), hex(r.keys)) << r.family << ": " << testing::PrintToString(r.bytes);
  }
}

TEST(KeyDecoder, ALoneEscIsHeldUntilItsWaitRunsOut) {
  KeyDecoder d(25);
  std::deque<KeyCode> out;
  d.feed("\x1b", 100, out);
  EXPECT_TRUE(out.empty());
  ASSERT_TRUE(d.pending());
  EXPECT_EQ(d.deadline_ms(), 125);
  d.expire(124, out);
  EXPECT_TRUE(out.empty());
  d.expire(125, out);
  EXPECT_EQ(hex(out), hex({key::kEsc}));
  EXPECT_FALSE(d.pending());
}

TEST(KeyDecoder, EscFollowedInTimeIsASequenceAndLateIsTwoKeys) {
  {
    KeyDecoder d(25);
    std::deque<KeyCode> out;
    d.feed("\x1b", 100, out);
    d.expire(120, out);
    d.feed("[A", 120, out);
    EXPECT_EQ(hex(out), hex({key::kUp}));
  }
  {
    KeyDecoder d(25);
    std::deque<KeyCode> out;
    d.feed("\x1b", 100, out);
    d.expire(130, out);
    d.feed("a", 130, out);
    EXPECT_EQ(hex(out), hex({key::kEsc, 'a'}));
  }
}

TEST(KeyDecoder, TheWaitRunsFromTheLastByteOfASplitSequence) {
  KeyDecoder d(25);
  std::deque<KeyCode> out;
  d.feed("\x1b[", 0, out);
  d.feed("1", 20, out);
  d.expire(30, out);  // 30 ms after the Esc, 10 after the last byte
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(d.deadline_ms(), 45);
  d.feed("5~", 40, out);
  EXPECT_EQ(hex(out), hex({key::kF5}));
}

TEST(KeyDecoder, KeysBeforeAnUnfinishedSequenceComeOutAtOnce) {
  KeyDecoder d;
  std::deque<KeyCode> out;
  d.feed("ab\x1b[1", 0, out);
  EXPECT_EQ(hex(out), hex({'a', 'b'}));
  EXPECT_TRUE(d.pending());
  d.feed(";5D\xc3", 1, out);
  EXPECT_EQ(hex(out), hex({'a', 'b', 0x7300}));
  d.feed("\xa9", 2, out);
  EXPECT_EQ(hex(out), hex({'a', 'b', 0x7300, 0x82}));
  EXPECT_FALSE(d.pending());
}

TEST(KeyDecoder, AnExpiredFragmentIsTakenAsItStands) {
  // The terminal stopped in the middle: what arrived is typed, nothing is lost or invented.
  KeyDecoder d(25);
  std::deque<KeyCode> out;
  d.feed("\x1b[1;", 0, out);
  d.expire(25, out);
  EXPECT_EQ(hex(out), hex({key::kEsc, '[', '1', ';'}));
  EXPECT_FALSE(d.pending());
}

// A reply that comes late, or in pieces further apart than the Esc wait, is still
// no key: it is held for its end (or for the reply wait, then dropped) and kept whole.
TEST(KeyDecoder, RepliesInPiecesAreHeldForTheirEndAndKept) {
  struct Piece {
    std::int64_t at_ms;
    std::string bytes;
  };
  struct Case {
    const char* name;
    std::vector<Piece> pieces;
    std::int64_t expire_at_ms;
    std::vector<KeyCode> keys;
    std::deque<std::string> replies;
  } cases[] = {
      {"kitty's reply split in its middle",
       {{0, "\x1b_Gi=31"}, {100, ";OK\x1b"}, {300, "\\a"}},
       400,
       {'a'},
       {"\x1b_Gi=31;OK\x1b\\"}},
      {"device attributes split after Esc [",
       {{0, "k\x1b["}, {10, "?6"}, {200, "2;4c"}},
       500,
       {'k'},
       {"\x1b[?62;4c"}},
      {"a reply that never ends is dropped after the reply wait",
       {{0, "\x1b_Gi=31;O"}},
       KeyDecoder::kReplyWaitMs,
       {},
       {}},
      {"cursor position reports split after their row",
       {{0, "\x1b[2;"}, {100, "3R\x1b[12"}, {300, ";1Rz"}},
       400,
       {'z'},
       {"\x1b[2;3R", "\x1b[12;1R"}},
      {"a report of the first row is Alt-F3's sequence, no reply",
       {{0, "\x1b[1;3R" "x"}},
       100,
       {'x'},
       {}},
      {"device attributes broken off by a key",
       {{0, "\x1b[?62;\r"}},
       100,
       {key::kReturn},
       {}},
  };
  for (const Case& c : cases) {
    KeyDecoder d(25);
    std::deque<KeyCode> out;
    for (const Piece& p : c.pieces) {
      d.expire(p.at_ms, out);  // what a reader does when its wait runs out
      d.feed(p.bytes, p.at_ms, out);
    }
    d.expire(c.expire_at_ms, out);
    EXPECT_EQ(hex(out), hex(c.keys)) << c.name;
    EXPECT_FALSE(d.pending()) << c.name;
    EXPECT_EQ(d.take_replies(), c.replies) << c.name;
    EXPECT_TRUE(d.take_replies().empty()) << c.name;
  }
}

// Keys typed ahead are dropped (a program clearing the keyboard); a reply half in is
// not, or its rest would come out as keys.
TEST(KeyDecoder, DroppingHeldKeysKeepsAReplyBegun) {
  {
    KeyDecoder d;
    std::deque<KeyCode> out;
    d.feed("\x1b[1;", 0, out);
    d.drop_held_keys();
    EXPECT_FALSE(d.pending());
    d.feed("5Dx", 1, out);
    EXPECT_EQ(hex(out), hex({'5', 'D', 'x'}));
  }
  {
    KeyDecoder d;
    std::deque<KeyCode> out;
    d.feed("\x1b_Gi=31;O", 0, out);
    d.drop_held_keys();
    d.feed("K\x1b\\x", 1, out);
    EXPECT_EQ(hex(out), hex({'x'}));
    EXPECT_EQ(d.take_replies(), std::deque<std::string>{"\x1b_Gi=31;OK\x1b\\"});
  }
}

TEST(KeyDecoder, NoSequenceOfTheTableHidesAnother) {
  // Each sequence decodes to its own key when it stands alone.
  for (const platform::KeySequence& s : platform::key_table())
    EXPECT_EQ(hex(decode_all(s.bytes)), hex({s.key})) << testing::PrintToString(std::string(s.bytes));
}

TEST(KeyDecoder, CharactersAreReadInTheTerminalsCharacterSet) {
  struct Case {
    const char* set;
    std::string bytes;
    std::vector<KeyCode> keys;
  };
  const Case cases[] = {
      // Latin-1: ñ Ñ ¿ é, each one byte. UTF-8's ñ is Ã± there: CP437 lacks Ã and has ±.
      {"ISO-8859-1", "\xf1\xd1\xbf\xe9", {0xA4, 0xA5, 0xA8, 0x82}},
      {"ISO-8859-1", "\xc3\xb1", {0xF1}},
      // Latin-9: the euro sign has no CP437 form; ½'s old place is œ now.
      {"ISO-8859-15", "\xa4" "a\xbd", {'a'}},
      // Escape sequences and Alt keys are the same in every set.
      {"ISO-8859-1", "\x1b[A\x1b" "a\xf1", {key::kUp, 0x1E00, 0xA4}},
      // ASCII: a terminal still sending UTF-8 types its characters all the same.
      {"ANSI_X3.4-1968", "\xc3\xb1x\xff", {0xA4, 'x'}},
  };
  for (const Case& c : cases) {
    const auto charset = cp437::Charset::named(c.set);
    ASSERT_TRUE(charset) << c.set;
    // All at once, then byte by byte within the wait.
    for (bool split : {false, true}) {
      KeyDecoder d(KeyDecoder::kDefaultWaitMs, *charset);
      std::deque<KeyCode> out;
      std::int64_t t = 0;
      if (split) {
        for (char b : c.bytes) d.feed(std::string_view(&b, 1), t += 5, out);
      } else {
        d.feed(c.bytes, t, out);
      }
      d.expire(t + d.wait_ms(), out);
      EXPECT_EQ(hex(out), hex(c.keys)) << c.set << ": " << testing::PrintToString(c.bytes) << (split ? " split" : "");
    }
  }
}
