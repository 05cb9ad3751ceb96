// The course walked by the key files of tests/walks/: each walk replayed by `tizamar --replay`
// in curso/ and its screens compared with the expected ones (scripts/update-walks.sh writes them).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_process.hpp"

namespace course_walks_test {

namespace fs = std::filesystem;

const fs::path kWalks = fs::path(TIZAMAR_SOURCE_DIR) / "tests" / "walks";
const fs::path kCourse = fs::path(TIZAMAR_SOURCE_DIR) / "curso";

std::vector<std::string> walk_names() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(kWalks))
    if (entry.is_directory()) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The keys a replay takes from the file: every line but the blank ones and the comments.
std::size_t key_count(const std::string& keys) {
  std::size_t count = 0;
  for (const std::string& line : lines_of(keys)) {
    const std::size_t first = line.find_first_not_of(" \t\r");
    if (first != std::string::npos && line[first] != '#') ++count;
  }
  return count;
}

// Where two replays first part: the screen (counted from 1, as the keys taken before it
// plus one), its line, and both lines; empty when they are the same.
std::string first_difference(const std::string& expected, const std::string& got) {
  const std::vector<std::string> want = lines_of(expected), have = lines_of(got);
  int screen = 1;
  int row = 1;
  for (std::size_t i = 0; i < std::max(want.size(), have.size()); ++i) {
    const std::string* w = i < want.size() ? &want[i] : nullptr;
    const std::string* h = i < have.size() ? &have[i] : nullptr;
    if (w == nullptr || h == nullptr || *w != *h) {
      return "screen " + std::to_string(screen) + ", line " + std::to_string(row) + ":\n  expected: " +
             (w ? *w : std::string("(the end)")) + "\n  replayed: " + (h ? *h : std::string("(the end)"));
    }
    if (w->starts_with("=== ")) {
      ++screen;
      row = 1;
    } else {
      ++row;
    }
  }
  return expected == got ? "" : "the same lines, other line ends";
}

class CourseWalk : public ::testing::TestWithParam<std::string> {};

TEST_P(CourseWalk, ReplaysToItsEndWithTheExpectedScreens) {
  const fs::path walk = kWalks / GetParam();
  const std::string lesson = lines_of(read_text(walk / "lesson")).at(0);
  const std::string keys = read_text(walk / "keys");
  const std::string expected = read_text(walk / "screens");
  // In the course's folder, as a learner plays it, so that its listings are found.
  const testing_support::ProcessResult r = testing_support::run_process(
      "/bin/sh",
      {"-c", "cd \"$1\" && exec \"$2\" --replay \"$3\" nc \"$4\"", "sh", kCourse.string(),
       testing_support::bin_path("tizamar"), (walk / "keys").string(), lesson},
      "", 120000);
  const std::string how = "\n(scripts/update-walks.sh, or make update-walks, replays the walks and writes their "
                          "screens anew, to review with git diff)";
  // Exactly every key taken: a lesson that ends early leaves keys unread, one that goes on
  // waits for more and ends the replay with 3.
  EXPECT_EQ(r.exit_code, 0) << GetParam() << ": the replay ended with " << r.exit_code;
  const std::vector<std::string> out = lines_of(r.out);
  const auto taken = static_cast<std::size_t>(
      std::count_if(out.begin(), out.end(), [](const std::string& l) { return l.starts_with("=== "); }));
  EXPECT_EQ(taken, key_count(keys)) << GetParam() << ": the lesson took " << taken << " of the walk's keys";
  EXPECT_TRUE(r.out == expected) << GetParam() << ": " << first_difference(expected, r.out) << how;
}

INSTANTIATE_TEST_SUITE_P(Course, CourseWalk, ::testing::ValuesIn(walk_names()),
                         [](const ::testing::TestParamInfo<std::string>& walk_param) {
                           std::string name = walk_param.param;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

}  // namespace course_walks_test
