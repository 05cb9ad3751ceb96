// tizamar, the lesson player: the command line in, the terminal as the display, the exit code out.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/sound.hpp"
#include "platform/terminal/host/line_host.hpp"
#include "platform/terminal/host/terminal_host.hpp"
#include "platform/system/files.hpp"
#include "platform/text/charset.hpp"
#include "player/run/startup.hpp"

namespace {

// The voice of a linear session: the player's lines on standard output, the learner's from standard input.
class StreamVoice final : public player::LineVoice {
 public:
  explicit StreamVoice(platform::LineStream& stream) : stream_(stream) {}
  void say(std::string_view cp437_line) override { stream_.write_line(cp437_line); }
  void ask(std::string_view cp437_prompt) override { stream_.write_prompt(cp437_prompt); }
  // TIZAMAR_SILENT silences this bell too.
  void bell() override {
    if (!platform::silenced()) stream_.bell();
  }
  std::optional<std::string> read_line() override { return stream_.read_line(); }

 private:
  platform::LineStream& stream_;
};

}  // namespace

int main(int argc, char** argv) {
  std::unique_ptr<platform::Host> terminal;
  player::StartupHooks hooks;
  hooks.open_display = [&](std::string& error) {
    // Tones through the sound server, connected at the first sound, not before.
    terminal = platform::open_terminal(error, platform::ToneOutput::kSoundServer);
    return terminal.get();
  };
  // Messages outside the terminal's picture are in the locale's character set too. The
  // authors' tools' reports and screens (standard output) stay UTF-8, as files to compare.
  const cp437::Charset outside = cp437::Charset::of_locale();
  hooks.write_console = [&outside](std::string_view cp437_text) {
    const std::string text = outside.encode_stream(cp437_text);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
  };
  hooks.write_out = [](std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
  };
  hooks.write_err = [&outside](std::string_view utf8_text) {
    const std::string text = outside.from_utf8_text(utf8_text);
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
  };
  std::unique_ptr<platform::LineStream> line_stream;
  std::unique_ptr<platform::LineHost> line_host;
  std::unique_ptr<StreamVoice> voice;
  hooks.open_linear = [&] {
    line_stream = std::make_unique<platform::LineStream>(0, 1, outside);
    line_host = std::make_unique<platform::LineHost>(*line_stream, platform::ToneOutput::kSoundServer);
    voice = std::make_unique<StreamVoice>(*line_stream);
    return player::StartupHooks::LinearDisplay{line_host.get(), voice.get()};
  };
  hooks.find_lesson = [] { return player::default_lesson(".", player::course_dir()); };
  const std::vector<std::string> words(argv + 1, argv + argc);
  const int code = player::player_main(words, hooks);
  terminal.reset();
  line_host.reset();  // the last tone heard out and the terminal given back before the process ends
  return code;
}
