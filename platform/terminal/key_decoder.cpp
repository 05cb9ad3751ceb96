// The key table and the decoder that matches terminal input against it.
#include "key_decoder.hpp"

#include <algorithm>
#include <array>
#include <optional>

#include "platform/text/ascii.hpp"

namespace platform {

namespace {

constexpr char kEscChar = '\x1b';

// Keys with a sequence of their own. Where a terminal family sends something
// else for the same key, each form has its row. Ctrl-PgUp/Ctrl-PgDn also come
// from Alt-PgUp/Alt-PgDn, for terminals (the Linux console) that send no Ctrl
// form; Ctrl-P stands for Ctrl-PrtSc, which no terminal sends.
constexpr KeySequence kFixed[] = {
    // Single bytes.
    {"\r", key::kReturn},
    {"\n", key::kReturn},
    {"\x7f", key::kBackspace},
    {"\b", key::kBackspace},
    {"\x03", key::kBreak},
    {"\x10", key::kCtrlPrtSc},
    {"\x11", key::kCtrlQ},
    {std::string_view("\0", 1), 0x0300},  // Ctrl-@ (Ctrl-2 on a PC)
    // Cursor keys: normal mode (CSI) and application mode (SS3).
    {"\x1b[A", key::kUp},
    {"\x1b[B", key::kDown},
    {"\x1b[C", key::kRight},
    {"\x1b[D", key::kLeft},
    {"\x1bOA", key::kUp},
    {"\x1bOB", key::kDown},
    {"\x1bOC", key::kRight},
    {"\x1bOD", key::kLeft},
    // Home and End: xterm (CSI, SS3), vt220/Linux/tmux/screen (1~ 4~), rxvt (7~ 8~).
    {"\x1b[H", key::kHome},
    {"\x1bOH", key::kHome},
    {"\x1b[1~", key::kHome},
    {"\x1b[7~", key::kHome},
    {"\x1b[F", key::kEnd},
    {"\x1bOF", key::kEnd},
    {"\x1b[4~", key::kEnd},
    {"\x1b[8~", key::kEnd},
    {"\x1b[2~", key::kInsert},
    {"\x1b[3~", key::kDelete},
    {"\x1b[5~", key::kPgUp},
    {"\x1b[6~", key::kPgDn},
    // Ctrl-PgUp/PgDn: xterm modifier 5, rxvt '^'; Alt forms (modifier 3, or Esc prefix).
    {"\x1b[5;5~", key::kCtrlPgUp},
    {"\x1b[6;5~", key::kCtrlPgDn},
    {"\x1b[5^", key::kCtrlPgUp},
    {"\x1b[6^", key::kCtrlPgDn},
    {"\x1b[5;3~", key::kCtrlPgUp},
    {"\x1b[6;3~", key::kCtrlPgDn},
    {"\x1b\x1b[5~", key::kCtrlPgUp},
    {"\x1b\x1b[6~", key::kCtrlPgDn},
    // Ctrl with the other cursor keys (xterm modifier 5; rxvt lower-case SS3).
    {"\x1b[1;5D", 0x7300},
    {"\x1b[1;5C", 0x7400},
    {"\x1b[1;5F", 0x7500},
    {"\x1b[1;5H", 0x7700},
    {"\x1bOd", 0x7300},
    {"\x1bOc", 0x7400},
    {"\x1b[Z", 0x0F00},  // Shift-Tab
    // F1-F4: xterm/tmux/screen (SS3), vt220/rxvt (11~-14~), Linux console ([[A-[[E).
    {"\x1bOP", key::kF1},
    {"\x1bOQ", key::kF2},
    {"\x1bOR", key::kF3},
    {"\x1bOS", key::kF4},
    {"\x1b[11~", key::kF1},
    {"\x1b[12~", key::kF2},
    {"\x1b[13~", key::kF3},
    {"\x1b[14~", key::kF4},
    {"\x1b[[A", key::kF1},
    {"\x1b[[B", key::kF2},
    {"\x1b[[C", key::kF3},
    {"\x1b[[D", key::kF4},
    {"\x1b[[E", key::kF5},
    {"\x1b[15~", key::kF5},
    {"\x1b[17~", key::kF6},
    {"\x1b[18~", key::kF7},
    {"\x1b[19~", key::kF8},
    {"\x1b[20~", key::kF9},
    {"\x1b[21~", key::kF10},
    {"\x1b[23~", 0x8500},  // F11
    {"\x1b[24~", 0x8600},  // F12
};

// Alt+key arrives as Esc followed by the key. A PC reports it as the scan code
// of the key's place on the keyboard, row by row.
struct AltRow {
  std::string_view keys;
  std::uint8_t first_scan;
};
constexpr AltRow kAltRows[] = {
    {"qwertyuiop", 0x10}, {"asdfghjkl", 0x1E}, {"zxcvbnm", 0x2C}, {"1234567890", 0x78}, {"-=", 0x82}};

constexpr std::size_t alt_count() {
  std::size_t n = 0;
  for (const AltRow& r : kAltRows)
    for (char c : r.keys) n += ascii::is_lower(c) ? 2 : 1;  // letters also in capitals
  return n;
}

constexpr auto alt_bytes() {
  std::array<char, 2 * alt_count()> bytes{};
  std::size_t i = 0;
  for (const AltRow& r : kAltRows)
    for (char c : r.keys) {
      bytes[i++] = kEscChar;
      bytes[i++] = c;
      if (ascii::is_lower(c)) {
        bytes[i++] = kEscChar;
        bytes[i++] = ascii::to_upper(c);
      }
    }
  return bytes;
}
constexpr auto kAltBytes = alt_bytes();

constexpr auto build_table() {
  constexpr std::size_t fixed = sizeof kFixed / sizeof kFixed[0];
  std::array<KeySequence, fixed + alt_count()> table{};
  std::size_t n = 0;
  for (const KeySequence& s : kFixed) table[n++] = s;
  std::size_t b = 0;
  for (const AltRow& r : kAltRows)
    for (std::size_t k = 0; k < r.keys.size(); ++k) {
      const auto key = static_cast<KeyCode>((r.first_scan + k) << 8);
      const int forms = ascii::is_lower(r.keys[k]) ? 2 : 1;
      for (int f = 0; f < forms; ++f, b += 2) table[n++] = {std::string_view(kAltBytes.data() + b, 2), key};
    }
  return table;
}
constexpr auto kTable = build_table();

// Sequences must be told apart by their bytes alone.
constexpr bool table_is_unambiguous() {
  for (std::size_t i = 0; i < kTable.size(); ++i)
    for (std::size_t j = i + 1; j < kTable.size(); ++j)
      if (kTable[i].bytes == kTable[j].bytes) return false;
  return true;
}
static_assert(table_is_unambiguous(), "a key sequence appears twice in the key table");

// Parameter and intermediate bytes of a control sequence; a final byte ends it.
constexpr bool csi_middle(unsigned char c) { return c >= 0x20 && c <= 0x3F; }
constexpr bool csi_final(unsigned char c) { return c >= 0x40 && c <= 0x7E; }

// Length of a whole control sequence at the start of v (Esc [ ... final), 0 when
// it is not complete. The Linux console's F1-F5 put a second '[' before the final.
std::size_t csi_length(std::string_view v) {
  std::size_t i = 2;
  if (i < v.size() && v[i] == '[') return v.size() > i + 1 ? i + 2 : 0;
  while (i < v.size() && csi_middle(static_cast<unsigned char>(v[i]))) ++i;
  return i < v.size() && csi_final(static_cast<unsigned char>(v[i])) ? i + 1 : 0;
}

// True when v is the start of a control sequence still missing its final byte.
bool csi_unfinished(std::string_view v) {
  if (v.size() < 2 || v[0] != kEscChar || v[1] != '[') return false;
  if (v.size() >= 3 && v[2] == '[') return v.size() == 3;
  for (std::size_t i = 2; i < v.size(); ++i)
    if (!csi_middle(static_cast<unsigned char>(v[i]))) return false;
  return true;
}

// True when v is Esc O with modifier digits so far, still missing its final byte.
bool ss3_unfinished(std::string_view v) {
  if (v.size() < 3 || v[0] != kEscChar || v[1] != 'O') return false;
  for (std::size_t i = 2; i < v.size(); ++i)
    if (!((v[i] >= '0' && v[i] <= '9') || v[i] == ';')) return false;
  return true;
}

// Length of an SS3 sequence (Esc O, digits and ';', a final byte), 0 when incomplete.
std::size_t ss3_length(std::string_view v) {
  std::size_t i = 2;
  while (i < v.size() && ((v[i] >= '0' && v[i] <= '9') || v[i] == ';')) ++i;
  return i < v.size() && csi_final(static_cast<unsigned char>(v[i])) ? i + 1 : 0;
}

// The start of a reply the terminal sends to a question: a device attributes report
// (Esc [ ?) or an application program command (Esc _). No key begins so.
bool reply_start(std::string_view v) {
  if (v.size() < 2 || v[0] != kEscChar) return false;
  return v[1] == '_' || (v[1] == '[' && v.size() >= 3 && v[2] == '?');
}

// Length of the whole reply at the start of v, 0 while its end has not come. An
// application program command ends with the string terminator Esc \.
std::size_t reply_length(std::string_view v) {
  if (v[1] == '_') {
    const std::size_t end = v.find("\x1b\\", 2);
    return end == std::string_view::npos ? 0 : end + 2;
  }
  return csi_length(v);
}

// The number at v[i...] and the index after its digits; none when there are no digits.
std::pair<long, std::size_t> number_at(std::string_view v, std::size_t i) {
  long n = 0;
  const std::size_t from = i;
  for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i) n = std::min(n * 10 + (v[i] - '0'), 100000L);
  return {i > from ? n : -1, i};
}

// A cursor position report (Esc [ row ; column R) of a row below the first, whole
// (its length) or begun (0 and `begun`). On the first row it would read as Alt-F3,
// Esc [ 1 ; 3 R, so only reports of other rows are taken for replies.
std::size_t position_report(std::string_view v, bool* begun = nullptr) {
  if (begun) *begun = false;
  if (v.size() < 3 || v[0] != kEscChar || v[1] != '[') return 0;
  const auto [row, after_row] = number_at(v, 2);
  if (row < 2) return 0;
  if (after_row == v.size()) {
    if (begun) *begun = true;
    return 0;
  }
  if (v[after_row] != ';') return 0;
  const auto [col, after_col] = number_at(v, after_row + 1);
  if (after_col == v.size()) {
    if (begun) *begun = true;
    return 0;
  }
  return col >= 0 && v[after_col] == 'R' ? after_col + 1 : 0;
}

bool position_report_begun(std::string_view v) {
  bool begun = false;
  position_report(v, &begun);
  return begun;
}

struct Step {
  std::size_t consumed = 0;  // 0: wait for more bytes
  std::optional<KeyCode> key;
  bool reply = false;  // the bytes consumed are a reply of the terminal
};

// Decodes the first key of v, its characters in `charset`. `final`: no more bytes will come for it.
Step step(std::string_view v, bool final, const cp437::Charset& charset) {
  if (const std::size_t n = position_report(v)) return {n, std::nullopt, true};
  if (reply_start(v)) {
    if (const std::size_t n = reply_length(v)) return {n, std::nullopt, true};
    // A device attributes report broken off by something else is no report: the
    // bytes before that are dropped and the rest decoded.
    if (v[1] == '[' && !csi_unfinished(v)) {
      std::size_t i = 3;
      while (i < v.size() && csi_middle(static_cast<unsigned char>(v[i]))) ++i;
      return {i, std::nullopt};
    }
    return final ? Step{v.size(), std::nullopt} : Step{};
  }
  std::size_t best = 0;
  KeyCode best_key = 0;
  bool could_grow = false;
  for (const KeySequence& s : kTable) {
    if (v.starts_with(s.bytes)) {
      if (s.bytes.size() > best) {
        best = s.bytes.size();
        best_key = s.key;
      }
    } else if (s.bytes.size() > v.size() && s.bytes.starts_with(v)) {
      could_grow = true;
    }
  }
  const auto lead = static_cast<unsigned char>(v[0]);
  if (csi_unfinished(v) || ss3_unfinished(v)) could_grow = true;
  std::size_t length = 0;
  const int character = lead < 0x80 ? lead : charset.decode_to_cp437(v, length);
  if (character == -2) could_grow = true;
  if (could_grow && !final) return {};

  if (v[0] == kEscChar && v.size() >= 3 && best <= 2) {
    // An unknown sequence is dropped whole; Esc O alone is Alt-O.
    if (v[1] == '[') {
      if (std::size_t n = csi_length(v)) return {n, std::nullopt};
    } else if (v[1] == 'O') {
      if (std::size_t n = ss3_length(v)) return {n, std::nullopt};
    }
  }
  if (best > 0) return {best, best_key};
  if (lead < 0x80) return {1, lead};
  // A character becomes its code page 437 byte; anything else is dropped, and so
  // is a character whose byte is a control code (♪ on 13, ← on 27), which would
  // act as the key of that code. Cut short by the wait, it is one byte that makes
  // no character.
  if (character == -2) return {1, std::nullopt};
  if (character < 0x20 || character == 0x7F) return {std::max<std::size_t>(length, 1), std::nullopt};
  return {length, static_cast<KeyCode>(character)};
}

}  // namespace

std::span<const KeySequence> key_table() { return kTable; }

void KeyDecoder::decode(bool final, std::deque<KeyCode>& out) {
  std::size_t i = 0;
  while (i < held_.size()) {
    const Step s = step(std::string_view(held_).substr(i), final, charset_);
    if (s.consumed == 0) break;
    if (s.key) out.push_back(*s.key);
    if (s.reply) {
      replies_.emplace_back(held_, i, s.consumed);
      if (replies_.size() > kKeptReplies) replies_.pop_front();
    }
    i += s.consumed;
  }
  held_.erase(0, i);
}

std::int64_t KeyDecoder::deadline_ms() const {
  // A reply begun comes whole in a moment; a key is a person's, and Esc alone is a key.
  return last_ms_ + (reply_start(held_) || position_report_begun(held_) ? kReplyWaitMs : wait_ms_);
}

void KeyDecoder::drop_held_keys() {
  if (!reply_start(held_) && !position_report_begun(held_)) held_.clear();
}

void KeyDecoder::feed(std::string_view bytes, std::int64_t now_ms, std::deque<KeyCode>& out) {
  if (bytes.empty()) return;
  held_.append(bytes);
  last_ms_ = now_ms;
  decode(false, out);
}

void KeyDecoder::expire(std::int64_t now_ms, std::deque<KeyCode>& out) {
  if (held_.empty() || now_ms < deadline_ms()) return;
  decode(true, out);
}

}  // namespace platform
