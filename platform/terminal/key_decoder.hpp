// KeyDecoder: terminal input bytes to KeyCode through one table of key sequences.
#pragma once

#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "platform/terminal/keycode.hpp"
#include "platform/text/charset.hpp"

namespace platform {

// One entry of the key table: the bytes a terminal sends, the key they stand for.
struct KeySequence {
  std::string_view bytes;
  KeyCode key;
};

// Every sequence the decoder knows (xterm and its kin, the Linux console,
// tmux/screen, rxvt), the single-byte keys and the Alt combinations.
std::span<const KeySequence> key_table();

// A reply to the primary device attributes question (CSI c), which every terminal
// answers: asked last, its reply tells that the answers to the questions before it came.
inline bool is_device_attributes(std::string_view reply) {
  return reply.starts_with("\x1b[?") && reply.ends_with('c');
}

// Turns the bytes read from a terminal into keys, in the order they were typed.
// Bytes that may be the start of a longer sequence (a lone Esc, half a UTF-8
// character, half an escape sequence) are held back until more bytes arrive or
// `wait_ms` have passed since the last byte; then they are taken as they stand
// (a lone Esc is the Esc key). Sequences the table does not know are dropped
// whole rather than typed as characters; characters that code page 437 lacks
// are dropped too. Characters are read in the terminal's character set.
//
// The terminal's answers to questions (device attributes, CSI ? ... c; application
// program commands such as kitty's graphics replies, Esc _ ... Esc \; cursor position
// reports of a row below the first, CSI row ; column R) are never keys, however late
// they come: they are taken out of the input and kept for take_replies(). One begun
// is held for up to kReplyWaitMs for its end, then dropped. (A position report of
// the first row is Alt-F3's sequence: it is no reply.)
class KeyDecoder {
 public:
  static constexpr int kDefaultWaitMs = 25;
  static constexpr int kReplyWaitMs = 1000;
  // Replies kept until taken; older ones go first.
  static constexpr std::size_t kKeptReplies = 16;

  explicit KeyDecoder(int wait_ms = kDefaultWaitMs, cp437::Charset charset = cp437::Charset::utf8())
      : wait_ms_(wait_ms), charset_(std::move(charset)) {}

  // Decodes `bytes`, which arrived at `now_ms`, appending whole keys to `out`.
  void feed(std::string_view bytes, std::int64_t now_ms, std::deque<KeyCode>& out);

  // Once the wait for held-back bytes has run out, decodes them as they stand.
  void expire(std::int64_t now_ms, std::deque<KeyCode>& out);

  // True while bytes are held back; deadline_ms() is then when they expire.
  bool pending() const { return !held_.empty(); }
  std::int64_t deadline_ms() const;
  int wait_ms() const { return wait_ms_; }

  // Drops the bytes held back as the start of a key. A reply begun is kept, so
  // that its rest is not taken for keys when it comes.
  void drop_held_keys();

  // The terminal's replies taken out of the input so far, whole, oldest first; taking them empties the list.
  std::deque<std::string> take_replies() { return std::exchange(replies_, {}); }

 private:
  void decode(bool final, std::deque<KeyCode>& out);

  std::string held_;
  std::deque<std::string> replies_;
  std::int64_t last_ms_ = 0;
  int wait_ms_;
  cp437::Charset charset_;
};

}  // namespace platform
