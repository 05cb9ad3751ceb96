// The layers' include rules: no source file includes a header of a layer above its own.
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "support/scratch_dir.hpp"

namespace {

namespace fs = std::filesystem;

// Folders that are a layer of their own inside another layer's folder: the real
// terminal's host stands above the screen, the renderer and the system services,
// which themselves use the terminal module beside it.
constexpr std::string_view kInnerLayers[] = {"platform/terminal/host"};

// The layer a source path (relative to the source tree) belongs to: "platform/text",
// "player/screen", "platform/terminal/host", "examples", ...; nullopt for files
// outside the layered folders.
std::optional<std::string> layer_of(const std::string& path) {
  // The inner layers are tried first, because the general rule below cuts a path at its second
  // slash and would file "platform/terminal/host/terminal_host.cpp" under "platform/terminal". The
  // slash required after the prefix keeps a sibling such as "platform/terminal/hosts.cpp" in the
  // outer layer.
  for (std::string_view inner : kInnerLayers)
    if (path.starts_with(inner) && path.size() > inner.size() && path[inner.size()] == '/') return std::string(inner);
  const std::size_t first = path.find('/');
  if (first == std::string::npos) return std::nullopt;
  const std::string top = path.substr(0, first);
  // These folders are one layer at any depth: "examples/m3/rebote.cpp" and
  // "examples/common/stdio.cpp" both give "examples".
  if (top == "examples" || top == "testing" || top == "practica") return top;
  if (top != "platform" && top != "player") return std::nullopt;
  // Here the layer is the first two folders: in "platform/text/cp437.cpp" the slashes stand at 8
  // and 13, so the first 13 characters, "platform/text", are kept. A file lying directly in
  // "platform" or "player" has no second slash and so no layer.
  const std::size_t second = path.find('/', first + 1);
  if (second == std::string::npos) return std::nullopt;
  return path.substr(0, second);
}

// What each layer may include besides itself. The player's layers go
// run -> commands -> interaction -> screen -> script -> state -> platform; the programs, the
// exercise checker and the test doubles use the platform only.
const std::map<std::string, std::set<std::string>>& allowed_layers() {
  // Built once, on the first call, and constant from then on, so callers can hold the returned
  // reference.
  static const std::map<std::string, std::set<std::string>> allowed = [] {
    const std::set<std::string> platform = {"platform/text",   "platform/terminal", "platform/system",
                                            "platform/screen", "platform/render",   "platform/graphics",
                                            "platform/terminal/host"};
    std::map<std::string, std::set<std::string>> a;
    // A layer's right to include itself is granted in may_include, so an empty set still allows
    // that and nothing else.
    a["platform/text"] = {};
    a["platform/terminal"] = {"platform/text"};
    a["platform/system"] = {"platform/text", "platform/terminal"};
    a["platform/screen"] = {"platform/text", "platform/terminal", "platform/system"};
    a["platform/render"] = {"platform/text", "platform/terminal", "platform/system", "platform/screen"};
    a["platform/terminal/host"] = {"platform/text", "platform/terminal", "platform/system", "platform/screen",
                                   "platform/render"};
    // Graphics takes every platform layer but the host. Its own name stays in the copied set,
    // which changes nothing.
    a["platform/graphics"] = platform;
    a["platform/graphics"].erase("platform/terminal/host");
    // The order of the list is the rule: each layer gets a copy of the set before its own name is
    // added, so it sees only the layers listed ahead of it. "player/screen" gets the platform,
    // "player/state" and "player/script", but not "player/interaction". Moving an entry changes
    // what it and its neighbours may include.
    std::set<std::string> below = platform;
    for (const char* layer :
         {"player/state", "player/script", "player/screen", "player/interaction", "player/commands", "player/run"}) {
      a[layer] = below;
      below.insert(layer);
    }
    // No set in the table holds any of these three names, so nothing outside each of them may
    // include it, and they may not include one another.
    for (const char* user : {"examples", "testing", "practica"}) a[user] = platform;
    return a;
  }();
  return allowed;
}

// True when a file of the source tree may include the other (both relative to the tree).
bool may_include(const std::string& from, const std::string& to) {
  const std::optional<std::string> from_layer = layer_of(from);
  // The order of the two checks matters: a file without a layer is under no rule, while a layered
  // file may not reach a header without one. So "player/run/main.cpp" is refused
  // "tests/support/scratch_dir.hpp".
  if (!from_layer) return true;
  const std::optional<std::string> to_layer = layer_of(to);
  if (!to_layer) return false;
  if (*to_layer == *from_layer) return true;
  // A folder that layer_of accepts but the table lacks, say a new one under "platform", may
  // include only itself until it gets an entry.
  const auto rules = allowed_layers().find(*from_layer);
  return rules != allowed_layers().end() && rules->second.contains(*to_layer);
}

// The path of a line's quoted include (`#include "path"`, blanks allowed around the `#`);
// nullopt for any other line.
std::optional<std::string> quoted_include(std::string_view line) {
  // The view is captured by reference, so each call shortens the line being parsed. The range from
  // tab to carriage return also covers line feed, vertical tab and form feed.
  const auto skip_blanks = [&line] {
    while (!line.empty() && (line.front() == ' ' || (line.front() >= '\t' && line.front() <= '\r'))) line.remove_prefix(1);
  };
  skip_blanks();
  if (!line.starts_with('#')) return std::nullopt;
  line.remove_prefix(1);
  skip_blanks();
  if (!line.starts_with("include")) return std::nullopt;
  line.remove_prefix(7);
  skip_blanks();
  // An include in angle brackets ends here and is never judged.
  if (!line.starts_with('"')) return std::nullopt;
  line.remove_prefix(1);
  const std::size_t end = line.find('"');
  // An empty path and a missing closing quote both count as no include; text after the closing
  // quote is ignored.
  if (end == 0 || end == std::string_view::npos) return std::nullopt;
  return std::string(line.substr(0, end));
}

// Every quoted include of the layered folders that crosses a forbidden edge, as
// "file:line: included"; a path relative to the including file counts as well.
std::vector<std::string> forbidden_includes(const fs::path& root) {
  std::vector<std::string> found;
  for (const char* top : {"platform", "player", "examples", "testing", "practica"}) {
    // The iterator would throw on a missing folder, and a scratch tree need not have all five.
    if (!fs::is_directory(root / top)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
      if (!entry.is_regular_file()) continue;
      const std::string ext = entry.path().extension().string();
      if (ext != ".cpp" && ext != ".hpp" && ext != ".h" && ext != ".inc") continue;
      const std::string from = fs::relative(entry.path(), root).generic_string();
      std::ifstream in(entry.path());
      std::string line;
      // The count advances in the loop header, so lines skipped by continue are numbered too.
      for (int number = 1; std::getline(in, line); ++number) {
        const std::optional<std::string> included = quoted_include(line);
        if (!included) continue;
        const fs::path beside = entry.path().parent_path() / *included;
        // The including file's own folder wins over the root. A name found in neither is still
        // judged as a path under the root, so a quoted "x.h" has no layer and is reported.
        const fs::path target = fs::exists(beside) ? beside : root / *included;
        // layer_of reads only the leading folders, so ".." must be resolved first:
        // "player/script/../run/commands.hpp" becomes "player/run/commands.hpp", a layer above
        // script.
        const std::string to = fs::relative(target.lexically_normal(), root).generic_string();
        if (!may_include(from, to)) found.push_back(from + ":" + std::to_string(number) + ": " + *included);
      }
    }
  }
  return found;
}

// The pairs are judged as text alone, so the files named need not exist.
TEST(Layering, EachLayerMayIncludeOnlyItselfAndTheLayersBelow) {
  struct Case {
    const char* from;
    const char* to;
    bool allowed;
  };
  const Case cases[] = {
      {"player/run/startup.cpp", "player/interaction/errors.hpp", true},
      {"player/interaction/errors.cpp", "player/screen/primitives.hpp", true},
      {"player/screen/text.cpp", "player/script/scan.hpp", true},
      {"player/script/scan.cpp", "player/state/player.hpp", true},
      {"player/state/player.hpp", "platform/screen/console.hpp", true},
      {"player/screen/windows.cpp", "player/interaction/errors.hpp", false},
      {"player/state/trail.cpp", "player/screen/windows.hpp", false},
      {"player/interaction/listing.cpp", "player/commands/command_table.hpp", false},
      {"player/commands/listings.hpp", "player/interaction/listing.hpp", true},
      {"player/commands/text.hpp", "player/run/lesson_checker.hpp", false},
      {"player/run/lesson_checker.cpp", "player/commands/command_table.hpp", true},
      {"platform/system/files.cpp", "player/state/player.hpp", false},
      {"platform/text/cp437.cpp", "platform/screen/screen.hpp", false},
      {"platform/terminal/key_decoder.cpp", "platform/render/cell_renderer.hpp", false},
      {"platform/system/speaker.hpp", "platform/screen/console.hpp", false},
      {"platform/screen/host.hpp", "platform/system/speaker.hpp", true},
      {"platform/terminal/host/terminal_host.cpp", "platform/render/cell_renderer.hpp", true},
      {"platform/terminal/tty.cpp", "platform/screen/screen.hpp", false},
      {"platform/render/cell_renderer.cpp", "platform/terminal/host/terminal_host.hpp", false},
      {"player/run/main.cpp", "platform/terminal/host/terminal_host.hpp", true},
      {"platform/graphics/session.cpp", "platform/render/half_blocks.hpp", true},
      {"examples/m3/rebote.cpp", "platform/graphics/graphics.hpp", true},
      {"examples/common/stdio.cpp", "player/state/player.hpp", false},
      {"testing/headless_host.cpp", "platform/screen/host.hpp", true},
      {"testing/headless_host.cpp", "player/state/player.hpp", false},
      {"platform/system/process.cpp", "testing/headless_host.hpp", false},
      {"practica/main.cpp", "platform/system/process.hpp", true},
      {"practica/main.cpp", "player/script/scan.hpp", false},
      {"player/run/main.cpp", "tests/support/scratch_dir.hpp", false},
  };
  for (const Case& c : cases) EXPECT_EQ(may_include(c.from, c.to), c.allowed) << c.from << " -> " << c.to;
}

// The tree mixes allowed and forbidden includes, so both a missed one and a false report fail the
// test. The spaced "#  include" tries the blanks, and "../state/player.hpp" is a relative path
// that is allowed.
TEST(Layering, AnIncludeAcrossAForbiddenEdgeIsFoundByPathOrRelatively) {
  testing_support::ScratchDir tree;
  tree.write("platform/text/ascii.hpp", "#pragma once\n");
  tree.write("player/state/player.hpp", "#pragma once\n#include \"platform/text/ascii.hpp\"\n");
  tree.write("player/screen/windows.cpp", "#include \"player/state/player.hpp\"\n  #  include \"player/run/commands.hpp\"\n");
  tree.write("player/run/commands.hpp", "#pragma once\n#include \"../state/player.hpp\"\n");
  tree.write("player/script/scan.cpp", "#include \"../run/commands.hpp\"\n#include <vector>\n");
  const std::vector<std::string> found = forbidden_includes(tree.path());
  // Compared as sets because directory iteration has no fixed order.
  EXPECT_EQ(std::set<std::string>(found.begin(), found.end()),
            (std::set<std::string>{"player/screen/windows.cpp:2: player/run/commands.hpp",
                                   "player/script/scan.cpp:1: ../run/commands.hpp"}));
}

TEST(Layering, NoSourceFileIncludesAcrossAForbiddenEdge) {
  const std::vector<std::string> found = forbidden_includes(TIZAMAR_SOURCE_DIR);
  std::string list;
  // All findings go into one message, so a single run shows every include to mend.
  for (const std::string& f : found) list += "\n  " + f;
  EXPECT_TRUE(found.empty()) << "includes that run against the layers:" << list;
}

}  // namespace
