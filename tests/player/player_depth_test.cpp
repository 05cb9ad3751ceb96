// Players started one inside another: the depth each program gets, and the player past the limit refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "player/run/startup.hpp"
#include "support/scratch_dir.hpp"
#include "support/test_services.hpp"
#include "platform/terminal/host/memory_host.hpp"

using testing_support::ScopedCwd;
using testing_support::ScopedEnv;
using testing_support::ScratchDir;

namespace {

// The player started as from a command line, with TIZAMAR_DEPTH as given, in a
// folder with a program and a command interpreter that write down the depth they get.
struct NestedStart {
  ScratchDir dir;
  ScopedCwd cwd{dir.path()};
  testing_support::TestServices services;
  platform::MemoryHost host;

  NestedStart() {
    dir.script("prog", "printf '%s' \"$TIZAMAR_DEPTH\" > \"profundidad_$1\"");
    dir.script("shell", "printf '%s' \"$TIZAMAR_DEPTH\" > profundidad_orden");
    dir.write("TEXTO.TXT", "una línea\n");
  }

  int play(const std::string& lesson, const char* depth) {
    ScopedEnv depth_env("TIZAMAR_DEPTH", depth);
    ScopedEnv comspec("COMSPEC", dir / "shell");
    player::StartupHooks hooks;
    hooks.open_display = [&](std::string&) -> platform::Host* { return &host; };
    hooks.write_console = [](std::string_view) {};
    hooks.write_out = [](std::string_view) {};
    hooks.write_err = [](std::string_view) {};
    hooks.find_lesson = [] { return std::nullopt; };
    hooks.services = &services;
    return player::player_main({"n", dir.write("PROPIA.LEC", lesson)}, hooks);
  }
  std::optional<std::string> depth_seen(const std::string& by) {
    const std::string file = dir / ("profundidad_" + by);
    if (!std::filesystem::exists(file)) return std::nullopt;
    return ScratchDir::read_file(file);
  }
};

}  // namespace

TEST(PlayerDepth, EveryProgramThePlayerStartsGetsItsDepthPlusOne) {
  const struct {
    const char* depth;  // the player's TIZAMAR_DEPTH; null for none
    const char* given;
  } cases[] = {
      {nullptr, "1"}, {"", "1"}, {"0", "1"}, {"3", "4"}, {"16", "17"}, {"tres", "1"}, {"-2", "1"}, {"4 ", "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.depth != nullptr ? c.depth : "unset");
    NestedStart s;
    s.host.push_key('R', 10'000);      // the listing's program
    s.host.push_key(13, 20'000);       // and on
    EXPECT_EQ(s.play("- ./prog menos\n: orden\nl t1 TEXTO.TXT ./prog listado\n", c.depth), 0);
    for (const char* by : {"menos", "orden", "listado"}) EXPECT_EQ(s.depth_seen(by), c.given) << by;
  }
}

TEST(PlayerDepth, PastSixteenThePlayerReportsItAndEndsBeforeItPlays) {
  for (const char* depth : {"17", "99999999999999999999999"}) {
    SCOPED_TRACE(depth);
    NestedStart s;
    s.host.push_key(13, 1000);
    EXPECT_EQ(s.play("- ./prog menos\nw 1 h3 v3 t1\n\"Hola\nk\n", depth), 1);
    // The error window's two rows, over the main screen (its header box above).
    const platform::Screen& report = s.host.screen_at_last_wait();
    EXPECT_TRUE(report.row_text(13).starts_with("║  - Demasiadas lecciones una dentro de otra: ")) << report.row_text(13);
    EXPECT_TRUE(report.row_text(14).starts_with("║    " + s.dir / "PROPIA.LEC" + " ")) << report.row_text(14);
    EXPECT_TRUE(report.row_text(2).starts_with("║ Tizamar")) << report.row_text(2);
    EXPECT_FALSE(s.depth_seen("menos"));
    // The console given back as at every end.
    EXPECT_EQ(s.host.shown().at(40, 13), (platform::Cell{' ', 0x07}));
    EXPECT_TRUE(s.host.shown_cursor().visible);
  }
}
