// The terminal host: the screen model shown through the cell renderer on the one taken terminal,
// raw input bytes through the key decoder.
#include "terminal_host.hpp"

#include <langinfo.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <cerrno>
#include <csignal>
#include <clocale>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/screen/colours.hpp"
#include "platform/render/cell_renderer.hpp"
#include "platform/render/glyph_encoder.hpp"
#include "platform/system/environment.hpp"
#include "platform/system/sound.hpp"
#include "platform/terminal/key_decoder.hpp"
#include "platform/terminal/terminfo.hpp"
#include "platform/terminal/tty.hpp"
#include "platform/text/charset.hpp"
#include "platform/text/cp437.hpp"

using namespace cp437::literals;

namespace platform {

namespace {

std::string refusal(std::string_view why) {
  std::string e("Tizamar necesita un terminal de texto: "_cp);
  e += why;
  return e;
}

// Why the terminal on these descriptors cannot be played on; nothing when it can.
std::optional<std::string> refusal_of(int in_fd, int out_fd, const char* term) {
  if (tty::taken()) return refusal("el terminal ya está en uso."_cp);
  if (!isatty(in_fd)) return refusal("la entrada estándar no es un terminal."_cp);
  if (!isatty(out_fd)) return refusal("la salida estándar no es un terminal."_cp);
  if (term == nullptr || *term == '\0') return refusal("la variable TERM no está definida."_cp);
  if (std::string_view(term) == "dumb") return refusal("el terminal \"dumb\" no puede situar el cursor."_cp);
  termios modes{};
  if (tcgetattr(in_fd, &modes) != 0) return refusal("no puedo leer el modo del terminal."_cp);
  return std::nullopt;
}

// A counted capability or the single one repeated, whichever is shorter; empty when the terminal has neither.
std::function<std::string(int)> lines_of(const std::string& many, const std::string& one) {
  if (many.empty() && one.empty()) return {};
  return [many, one](int n) {
    std::string counted_form;
    if (!many.empty()) counted_form = expand(many, n);
    if (one.empty() || (!many.empty() && counted_form.size() <= one.size() * static_cast<std::size_t>(n)))
      return counted_form;
    std::string repeated;
    for (int i = 0; i < n; ++i) repeated += one;
    return repeated;
  };
}

// A colour as red, green and blue in ISO 8613-6 form: 38 for the foreground, 48 the background.
std::string direct_colour_sgr(int selector, int rgb) {
  return "\x1b[" + std::to_string(selector) + ";2;" + std::to_string(rgb >> 16 & 0xFF) + ";" +
         std::to_string(rgb >> 8 & 0xFF) + ";" + std::to_string(rgb & 0xFF) + "m";
}

ControlStrings control_strings_of(const TerminalDescription& d, ColourDepth depth) {
  ControlStrings cs;
  cs.move = [cup = d.cursor_address](int row, int col) { return expand(cup, row, col); };
  if (depth == ColourDepth::kTrueColour) {
    // setaf of a direct-colour entry packs 0xRRGGBB in its own way, and entries that
    // only COLORTERM calls direct have no such setaf: the form every such terminal reads.
    cs.foreground = [](int rgb) { return direct_colour_sgr(38, rgb); };
    cs.background = [](int rgb) { return direct_colour_sgr(48, rgb); };
  } else {
    cs.foreground = [setaf = d.set_foreground](int c) { return expand(setaf, c); };
    cs.background = [setab = d.set_background](int c) { return expand(setab, c); };
  }
  cs.normal = d.normal_attributes;
  cs.bold = d.bold;
  cs.blink = d.blink;
  cs.reverse = d.reverse;
  cs.clear = d.clear;
  cs.show_cursor = d.show_cursor;
  cs.hide_cursor = d.hide_cursor;
  // Scrolling a band of rows: a scroll region and line feeds (ind, ri, or their
  // counted forms), else deleted and inserted lines. A missing capability leaves its entry empty.
  if (!d.scroll_region.empty())
    cs.scroll_region = [csr = d.scroll_region](int top, int bottom) { return expand(csr, top, bottom); };
  cs.scroll_forward = lines_of(d.scroll_forward_n, d.scroll_forward);
  cs.scroll_reverse = lines_of(d.scroll_reverse_n, d.scroll_reverse);
  cs.delete_lines = lines_of(d.delete_lines_n, d.delete_line);
  cs.insert_lines = lines_of(d.insert_lines_n, d.insert_line);
  if (!d.erase_chars.empty()) cs.erase_cells = [ech = d.erase_chars](int n) { return expand(ech, n); };
  // rep takes the character itself; a glyph is several bytes in UTF-8, so the
  // glyph is written first and only the repeating part that follows is used.
  constexpr std::string_view kCharacterFirst = "%p1%c";
  if (d.repeat_char.starts_with(kCharacterFirst)) {
    // rep's count is of all the copies, the one written first among them.
    cs.repeat_last = [rep = d.repeat_char](int n) { return expand(rep, 'x', n + 1).substr(1); };
  }
  cs.erase_in_background = d.back_colour_erase;
  // Moves relative to the cursor or along one axis, for the renderer to pick the shortest.
  cs.home = d.home;
  cs.line_start = d.carriage_return;
  if (!d.column_address.empty()) cs.to_column = [hpa = d.column_address](int col) { return expand(hpa, col); };
  if (!d.row_address.empty()) cs.to_row = [vpa = d.row_address](int row) { return expand(vpa, row); };
  cs.right = lines_of(d.cursor_right_n, d.cursor_right);
  cs.left = lines_of(d.cursor_left_n, d.cursor_left);
  cs.down = lines_of(d.cursor_down_n, d.cursor_down);
  cs.up = lines_of(d.cursor_up_n, d.cursor_up);
  return cs;
}

// ---------------------------------------------------------------------------

class TerminalHost final : public Host {
 public:
  TerminalHost() = default;
  ~TerminalHost() override;

  bool start(int in_fd, int out_fd, ToneOutput tones, std::string& error);

  void present(const Screen& screen, const CursorView& cursor, VideoMode mode) override;
  bool wait_input(std::deque<KeyCode>& keys, int timeout_ms) override;
  void bell() override;
  Clock& clock() override { return clock_; }
  Speaker& speaker() override { return *speaker_; }
  bool has_colour() const override { return depth_ != ColourDepth::kMono; }
  void set_child_colours(std::uint8_t attr) override { child_attr_ = attr; }
  void release_for_child(const CursorView& cursor) override;
  void reclaim_after_child() override;
  void reclaim_keeping_child_output() override;
  void begin_prompt_after_child(std::string_view prompt) override;
  void end_prompt_after_child() override;

 private:
  bool describe(const char* term, std::string& error);
  bool repeats_any_glyph(const GlyphEncoder& glyphs);
  void build_leave_sequence();
  void handle_events();
  void update_size();
  void measure_size();
  void repaint_all();
  void draw();
  void show_notice();
  void read_input();
  void send(const std::string& bytes) { tty::write_all(out_fd_, bytes); }
  std::string alternate_charset_enabling() const {
    return enable_alternate_charset_ ? desc_.enable_alternate_charset : std::string();
  }

  bool started_ = false;
  int in_fd_ = -1;
  int out_fd_ = -1;
  int rows_ = 24;
  int cols_ = 80;
  TerminalDescription desc_;
  SystemClock clock_;
  std::unique_ptr<Speaker> speaker_;
  cp437::Charset charset_ = cp437::Charset::utf8();  // the locale's: what the terminal shows and sends
  bool enable_alternate_charset_ = false;  // line drawing goes through the alternate set, which needs enacs
  KeyDecoder decoder_;
  std::deque<KeyCode> ready_;  // decoded, not yet handed over
  ColourDepth depth_ = ColourDepth::kMono;
  bool blink_ = false;
  bool auto_margin_scrolls_ = false;
  bool confine_ = false;  // a child's scrolling was confined to rows 1-25
  ControlStrings strings_;  // what the renderer is given; the colours also set for a child
  std::optional<CellRenderer> renderer_;

  Screen model_;
  CursorView cursor_;
  VideoMode mode_ = VideoMode::kColour80;
  bool too_small_ = false;
  bool pictured_ = false;  // the program has presented a picture
  std::uint8_t child_attr_ = 0x07;  // the colours a child writes in
  CursorView child_cursor_;         // where the child began, as the renderer last left the cursor
};

// The terminal description is checked first, so that a refused terminal sees nothing.
bool TerminalHost::describe(const char* term, std::string& error) {
  desc_ = describe_terminal(term, MissingStrings::kEmpty);
  const std::string term_name = cp437::from_utf8(term);
  if (!desc_.known) {
    error = refusal("no conozco el tipo de terminal \""_cp);
    error.append(term_name).append("\"."_cp);
    return false;
  }
  if (!desc_.cursor_addressing) {
    error = refusal("el terminal \""_cp);
    error.append(term_name).append("\" no puede situar el cursor."_cp);
    return false;
  }
  const char* no_color = std::getenv("NO_COLOR");
  const char* colorterm = std::getenv("COLORTERM");
  const ColourModel model = desc_.direct_colour || colorterm_is_direct(colorterm ? colorterm : "")
                                ? ColourModel::kDirect
                                : ColourModel::kIndexed;
  depth_ = choose_colour_depth(desc_.has_colours() ? desc_.colours : 0, desc_.has_colours() ? desc_.pairs : 0,
                               no_color ? no_color : "", model);
  // TIZAMAR_NO_BLINK: blinking cells are drawn steady; the cells keep their blink bit.
  blink_ = !desc_.blink.empty() && !env_flag("TIZAMAR_NO_BLINK");
  auto_margin_scrolls_ = desc_.auto_margins && !desc_.eat_newline_glitch;
  return true;
}

bool TerminalHost::start(int in_fd, int out_fd, ToneOutput tones, std::string& error) {
  speaker_ = open_speaker(tones, clock_, [this] { bell(); });
  const char* term = std::getenv("TERM");
  if (auto refused = refusal_of(in_fd, out_fd, term)) {
    error = *refused;
    return false;
  }
  // Glyphs go out and keys come in in the locale's character set, and the C
  // library's character type follows it. Only LC_CTYPE changes: numbers print as before.
  std::setlocale(LC_CTYPE, "");
  charset_ = cp437::Charset::of_locale();
  // A UTF-8 locale that is not installed: the C library takes UTF-8 all the same.
  if (charset_.is_utf8() && std::string_view(nl_langinfo(CODESET)) != "UTF-8") std::setlocale(LC_CTYPE, "C.UTF-8");
  if (!describe(term, error)) return false;

  in_fd_ = in_fd;
  out_fd_ = out_fd;
  const AlternateCharset alternate{desc_.enter_alternate_charset, desc_.leave_alternate_charset,
                                   desc_.alternate_charset_pairs};
  GlyphEncoder glyphs(charset_, alternate, desc_.normal_attributes);
  enable_alternate_charset_ = glyphs.uses_alternate();
  strings_ = control_strings_of(desc_, depth_);
  int key_wait_ms = KeyDecoder::kDefaultWaitMs;
  if (const char* delay = std::getenv("ESCDELAY")) {
    const int ms = std::atoi(delay);
    if (ms > 0 && ms < 10000) key_wait_ms = ms;
  }
  decoder_ = KeyDecoder(key_wait_ms, charset_);
  // Raw bytes feed our own decoder: no echo, no signals from keys.
  tty::take(in_fd, out_fd, tty::KeySignals::kAsKeys);
  started_ = true;
  if (const auto size = reported_window_size(out_fd_); size && size->rows > 0 && size->cols > 0) {
    rows_ = size->rows;
    cols_ = size->cols;
  }
  tty::set_resume_text(desc_.enter_alternate);
  build_leave_sequence();
  // The alternate screen, scrolling over all of it (the renderer's line feeds and
  // scrolls count on that). Nothing is cleared here: the first picture clears the
  // screen in its own background, and the renderer draws from then on.
  send(desc_.enter_alternate + alternate_charset_enabling() + expand(desc_.scroll_region, 0, rows_ - 1));
  strings_.repeat_any_glyph = repeats_any_glyph(glyphs);
  renderer_.emplace(strings_, std::move(glyphs));
  update_size();
  return true;
}

// Some terminals (tmux among them) repeat nothing after a glyph of several bytes, and
// their terminfo entries have rep all the same: the terminal is asked. A double line
// is written on the second row and repeated once, and the terminal is asked where the
// cursor is (and for its attributes, which every terminal answers, after the position
// when it gives one): column 3 when it repeated. The question is not put on the first
// row, whose position report, coming late, would read as a key (Alt-F3); a report of
// any other row is never taken for one. Keys typed meanwhile are kept. The first
// picture clears the screen, the probe's cells with it.
bool TerminalHost::repeats_any_glyph(const GlyphEncoder& glyphs) {
  constexpr int kAnswerWaitMs = 150;
  if (!strings_.repeat_last || !charset_.is_utf8() || glyphs.uses_alternate() || rows_ < 2 || desc_.clear.empty())
    return false;
  send(expand(desc_.cursor_address, 1, 0) + "\u2550" + strings_.repeat_last(1) + "\x1b[6n\x1b[c");
  const std::int64_t deadline = clock_.now_ms() + kAnswerWaitMs;
  for (;;) {
    for (const std::string& reply : decoder_.take_replies()) {
      if (reply.ends_with('R')) return reply == "\x1b[2;3R";
      if (is_device_attributes(reply)) return false;
    }
    const std::int64_t left = deadline - clock_.now_ms();
    if (left <= 0) return false;
    pollfd fd{in_fd_, POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>(left)) > 0 && (fd.revents & (POLLIN | POLLHUP | POLLERR))) read_input();
  }
}

TerminalHost::~TerminalHost() {
  if (!started_) return;
  speaker_->close();  // the last tone heard out before the terminal is given back
  if (tty::lent_to_child()) reclaim_after_child();
  // The screen is left cleared, the cursor shown, the terminal as it was found.
  tty::give_back();
}

void TerminalHost::build_leave_sequence() {
  // Plain attributes, the whole screen for scrolling, the picture cleared, the
  // cursor shown, the alternate screen left.
  tty::set_leave_text(desc_.normal_attributes + expand(desc_.scroll_region, 0, rows_ - 1) + desc_.clear +
                      desc_.show_cursor + desc_.leave_alternate);
}

void TerminalHost::handle_events() {
  tty::drain_wake_ups();
  // While a child has the terminal, or its output waits to be read, the picture
  // is the child's: a resize is dealt with when the terminal is taken back.
  if (tty::lent_to_child()) return;
  // The window may have changed while the program was stopped.
  if (tty::take_resumed()) update_size();
  if (tty::take_resized()) update_size();
}

void TerminalHost::update_size() {
  measure_size();
  repaint_all();
}

void TerminalHost::measure_size() {
  if (const auto size = reported_window_size(out_fd_); size && size->rows > 0 && size->cols > 0) {
    rows_ = size->rows;
    cols_ = size->cols;
  }
  build_leave_sequence();
  too_small_ = rows_ < Screen::kRows || cols_ < Screen::kCols;
  renderer_->set_last_cell_scrolls(auto_margin_scrolls_ && rows_ == Screen::kRows && cols_ == Screen::kCols);
  renderer_->set_wrap_waits(desc_.auto_margins && desc_.eat_newline_glitch);
  renderer_->set_terminal_rows(rows_);
  renderer_->set_terminal_cols(cols_);
}

void TerminalHost::repaint_all() {
  renderer_->forget();
  // Before the program's first picture there is nothing to draw: the terminal is cleared already.
  if (too_small_)
    show_notice();
  else if (pictured_)
    draw();
}

void TerminalHost::present(const Screen& screen, const CursorView& cursor, VideoMode mode) {
  // The new picture first: a resize noticed now repaints it, not the one before.
  model_ = screen;
  cursor_ = cursor;
  mode_ = mode;
  pictured_ = true;
  handle_events();
  if (!too_small_) draw();
}

void TerminalHost::draw() {
  const ColourDepth depth = mode_ == VideoMode::kBw80 ? ColourDepth::kMono : depth_;
  send(renderer_->update(model_, cursor_, depth, depth_, blink_));
}

void TerminalHost::show_notice() {
  std::string out = renderer_->normal_attributes() + desc_.clear + desc_.hide_cursor;
  std::string text = "La ventana del terminal es demasiado pequeña: necesita 80×25 y tiene ";
  text += std::to_string(cols_) + "×" + std::to_string(rows_) + ". Agrándela para seguir.";
  // Word-wrapped to the width the terminal has, counted in characters.
  std::vector<std::string> words;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t j = std::min(text.find(' ', i), text.size());
    words.push_back(text.substr(i, j - i));
    i = j + 1;
  }
  auto width = [](const std::string& w) {
    std::size_t n = 0;
    for (unsigned char c : w) n += (c & 0xC0) != 0x80;
    return n;
  };
  std::string line;
  int row = 0;
  const auto limit = static_cast<std::size_t>(std::max(cols_, 1));
  for (std::size_t k = 0; k <= words.size() && row < rows_; ++k) {
    if (k == words.size() || (!line.empty() && width(line) + 1 + width(words[k]) > limit)) {
      out += expand(desc_.cursor_address, row++, 0) + charset_.from_utf8_text(line, '?', cp437::Medium::kScreen);
      line.clear();
      if (k == words.size()) break;
    }
    if (!line.empty()) line += ' ';
    line += words[k];
  }
  send(out);
}

void TerminalHost::read_input() {
  char buf[4096];
  const ssize_t n = ::read(in_fd_, buf, sizeof buf);
  if (n > 0) {
    decoder_.feed(std::string_view(buf, static_cast<std::size_t>(n)), clock_.now_ms(), ready_);
  } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
    // The terminal has gone away: end as a hang-up does. A hang-up the program was
    // told to ignore (nohup) still ends it: there is no terminal left to read from,
    // and reading an ended one again at once would spin for ever.
    std::raise(SIGHUP);
    tty::give_back();
    std::_Exit(1);
  }
}

bool TerminalHost::wait_input(std::deque<KeyCode>& keys, int timeout_ms) {
  if (timeout_ms != 0) speaker_->drain();
  const std::int64_t start = clock_.now_ms();
  bool first = true;
  for (;;) {
    handle_events();
    const std::int64_t now = clock_.now_ms();
    decoder_.expire(now, ready_);
    // Keys typed at a terminal too small to show the lesson would act on it unseen.
    if (too_small_) {
      for (; !ready_.empty(); ready_.pop_front()) bell();
    }
    if (!too_small_ && !ready_.empty()) {
      keys.insert(keys.end(), ready_.begin(), ready_.end());
      ready_.clear();
      return true;
    }
    // While the terminal is too small the lesson holds, whatever the time limit.
    int wait_ms = -1;
    if (!too_small_ && timeout_ms >= 0) {
      const std::int64_t left = start + timeout_ms - now;
      if (left <= 0 && !first) return false;
      wait_ms = static_cast<int>(std::clamp<std::int64_t>(left, 0, 1 << 30));
    }
    if (decoder_.pending()) {
      const int until = static_cast<int>(std::clamp<std::int64_t>(decoder_.deadline_ms() - now, 0, 1 << 30));
      wait_ms = wait_ms < 0 ? until : std::min(wait_ms, until);
    }
    first = false;
    pollfd fds[2] = {{in_fd_, POLLIN, 0}, {tty::wake_fd(), POLLIN, 0}};
    const int n = poll(fds, tty::wake_fd() >= 0 ? 2 : 1, wait_ms);
    if (n > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) read_input();
  }
}

void TerminalHost::bell() {
  if (silenced()) return;
  send(desc_.bell.empty() ? std::string("\a") : desc_.bell);
}

void TerminalHost::release_for_child(const CursorView& cursor) {
  speaker_->drain();
  handle_events();
  child_cursor_ = cursor;
  // The picture goes out with the cursor shown where the child is to write.
  std::string seq;
  if (!too_small_) {
    CursorView shown = cursor;
    shown.visible = true;
    const ColourDepth depth = mode_ == VideoMode::kBw80 ? ColourDepth::kMono : depth_;
    seq = renderer_->update(model_, shown, depth, depth_, blink_);
  }
  confine_ = rows_ > Screen::kRows && !desc_.scroll_region.empty();
  if (confine_) {
    // The child scrolls the lesson screen only, as on a PC; setting the region homes the cursor.
    seq += expand(desc_.scroll_region, 0, Screen::kRows - 1);
    seq += expand(desc_.cursor_address, cursor.row - 1, cursor.col - 1);
  }
  // The child writes in the console's colours, as it would on the PC's screen.
  seq += renderer_->normal_attributes();
  const CellLook look = cell_look(child_attr_, mode_ == VideoMode::kBw80 ? ColourDepth::kMono : depth_);
  if (look.bold) seq += desc_.bold;
  if (look.reverse) seq += desc_.reverse;
  if (look.fg >= 0) seq += strings_.foreground(look.fg);
  if (look.bg >= 0) seq += strings_.background(look.bg);
  send(seq);
  // Cooked modes again, without leaving the alternate screen.
  tty::lend_to_child();
}

void TerminalHost::reclaim_after_child() {
  if (!tty::lent_to_child()) return;
  tty::take_back_from_child();
  std::string seq;
  if (confine_) seq += expand(desc_.scroll_region, 0, rows_ - 1);
  confine_ = false;
  // A curses child leaves the alternate screen on its way out, and may have set
  // the character sets otherwise.
  seq += desc_.enter_alternate + alternate_charset_enabling();
  send(seq);
  // The window may have changed size meanwhile. What the terminal shows is the
  // child's: the console's next picture (the screen as it restores it) is drawn
  // in full then, once, rather than the picture from before the child now.
  tty::take_resized();
  measure_size();
  renderer_->forget();
  if (too_small_) show_notice();
}

void TerminalHost::reclaim_keeping_child_output() {
  if (!tty::lent_to_child()) return;
  tty::take_back_from_child();
  std::string seq;
  if (confine_) seq += expand(desc_.scroll_region, 0, rows_ - 1);
  confine_ = false;
  send(seq);
  // A resize meanwhile makes the picture unknown after all: drawn in full.
  if (tty::take_resized()) {
    update_size();
    return;
  }
  // The renderer still holds the picture from before the child, and only cells
  // that differ from it are sent from now on: the child's output stays until the
  // console writes over it. The pen and cursor are put where the renderer left them;
  // the child may have left its line drawing on.
  renderer_->forget_character_set();
  send(alternate_charset_enabling() + renderer_->normal_attributes() + expand(desc_.cursor_address, child_cursor_.row - 1, child_cursor_.col - 1) +
       desc_.show_cursor);
}

void TerminalHost::begin_prompt_after_child(std::string_view prompt) {
  // The prompt follows the child's output, which stays in view: nothing is drawn
  // until the terminal is taken back. Keys are read raw meanwhile.
  if (!tty::lent_to_child()) return;
  send(charset_.encode_stream(prompt, '?', cp437::Medium::kScreen));
  tty::use_raw_modes();
}

void TerminalHost::end_prompt_after_child() {
  // The child's cooked modes come back for reclaim_after_child.
  if (tty::lent_to_child()) tty::use_shell_modes();
}

}  // namespace

std::unique_ptr<Host> open_terminal(int in_fd, int out_fd, std::string& error, ToneOutput tones) {
  auto host = std::make_unique<TerminalHost>();
  if (!host->start(in_fd, out_fd, tones, error)) return nullptr;
  return host;
}

std::unique_ptr<Host> open_terminal(std::string& error, ToneOutput tones) {
  return open_terminal(STDIN_FILENO, STDOUT_FILENO, error, tones);
}

}  // namespace platform
