// The terminal displays (half blocks, sixel, kitty) and the keys behind a graphics session.
#include "session.hpp"

#include <string>
#include <vector>

#include "platform/graphics/detect.hpp"
#include "platform/render/half_blocks.hpp"
#include "platform/render/pixel_protocols.hpp"
#include "platform/graphics/resample.hpp"

namespace platform::graphics {

namespace {

constexpr const char* kAutowrapOff = "\x1b[?7l";
constexpr const char* kAutowrapOn = "\x1b[?7h";
constexpr const char* kHome = "\x1b[H";
// How long the terminal is given to say what it can show. Terminals answer at once
// (the device attributes end the wait); this is what one that answers nothing costs.
constexpr int kAnswerWaitMs = 150;

class TerminalDisplay final : public Display {
 public:
  TerminalDisplay(RawTerminal& terminal, OutputChoice choice) : terminal_(terminal), choice_(choice) {}

  void present(const Framebuffer& frame) override {
    const WindowSize size = terminal_.size();
    const bool repaint = terminal_.take_resumed() || size.cols != size_.cols || size.rows != size_.rows ||
                         size.width_px != size_.width_px || size.height_px != size_.height_px;
    if (repaint) {
      terminal_.write(terminal_.strings().normal_attributes);
      terminal_.write(terminal_.strings().clear);
      shown_.clear();
      size_ = size;
    }
    switch (choice_.output) {
      case Output::kHalfBlocks: {
        std::vector<CellColours> cells = half_block_cells(frame, size.cols, size.rows);
        const CellPixels pixels = terminal_.charset().is_utf8() ? CellPixels::kHalfBlocks : CellPixels::kBackgroundOnly;
        terminal_.write(half_block_update(shown_, cells, size.cols, size.rows, choice_.depth, pixels));
        shown_ = std::move(cells);
        break;
      }
      case Output::kSixel: {
        // Kept off the bottom row, where an image would scroll the screen, and
        // whole bands of six pixels high.
        Size target{frame.width(), frame.height()};
        if (size.width_px > 0 && size.height_px > 0) {
          const int cell_px = size.height_px / size.rows;
          target = fit(frame, size.width_px, cell_px * (size.rows - 1));
        }
        target.height -= target.height % 6;
        if (target.width <= 0 || target.height <= 0) break;
        terminal_.write(kHome);
        terminal_.write(sixel_image(resample(frame, target.width, target.height), target.width, target.height));
        break;
      }
      case Output::kKitty: {
        terminal_.write(kHome);
        if (size.width_px > 0 && size.height_px > 0) {
          const Size target = fit(frame, size.width_px, size.height_px);
          terminal_.write(kitty_image(resample(frame, target.width, target.height), target.width, target.height));
        } else {
          terminal_.write(kitty_image(frame.pixels(), frame.width(), frame.height(), size.cols, size.rows));
        }
        break;
      }
      case Output::kNone:
        break;
    }
    terminal_.flush();
  }

 private:
  RawTerminal& terminal_;
  OutputChoice choice_;
  WindowSize size_{0, 0, 0, 0};
  std::vector<CellColours> shown_;
};

class TerminalKeys final : public KeyInput {
 public:
  explicit TerminalKeys(RawTerminal& terminal) : terminal_(terminal) {}
  void poll_keys(std::deque<KeyCode>& keys, int timeout_ms) override {
    // Once the input has ended no key can come: that ends the program as a key would.
    if (!terminal_.wait_keys(keys, timeout_ms)) keys.push_back(key::kEsc);
  }
  void discard_waiting() override { terminal_.discard_input(); }

 private:
  RawTerminal& terminal_;
};

}  // namespace

std::unique_ptr<GraphicsSession> GraphicsSession::open(int& result) {
  TerminalFacts facts = gather_facts();
  OutputChoice choice = choose_output(facts);
  if (choice.output == Output::kNone) {
    result = kGraphicsNotDetected;
    return nullptr;
  }
  std::unique_ptr<GraphicsSession> s(new GraphicsSession);
  s->terminal_ = RawTerminal::open();
  RawTerminal& t = *s->terminal_;
  const TerminalDescription& ts = t.strings();
  const std::string enter = ts.enter_alternate + ts.hide_cursor + kAutowrapOff + ts.normal_attributes + ts.clear;
  auto restore_text = [&ts](Output output) {
    std::string restore = output == Output::kKitty ? kKittyDeleteAll : "";
    return restore + ts.normal_attributes + ts.clear + kAutowrapOn + ts.show_cursor + ts.leave_alternate;
  };
  t.set_restore_text(restore_text(choice.output), enter);
  t.write(enter);
  t.flush();
  if (worth_asking(facts)) {
    // Asked here, raw and on the graphics screen: only the demos show images,
    // so the player and the text programs never wait for the answer. A terminal
    // that prints the query instead of taking it has it cleared by the first frame.
    facts.answers = read_answers(t.ask(graphics_question(), kAnswerWaitMs));
    choice = choose_output(facts);
    t.set_restore_text(restore_text(choice.output), enter);
  }
  s->display_ = std::make_unique<TerminalDisplay>(t, choice);
  s->keys_ = std::make_unique<TerminalKeys>(t);
  s->graphics_ = std::make_unique<Graphics>(*s->display_, *s->keys_, s->clock_);
  result = kGraphicsOk;
  return s;
}

GraphicsSession::~GraphicsSession() {
  graphics_.reset();
  terminal_.reset();  // writes the restore text and gives the modes back
}

}  // namespace platform::graphics
