// The bundled course played by a scripted learner on the headless console, in a copy
// of the course folder where the programs a lesson runs are stand-in scripts.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/terminal/keycode.hpp"
#include "support/headless_player.hpp"

namespace testing_support {

inline const std::filesystem::path kCourse = std::filesystem::path(TIZAMAR_SOURCE_DIR) / "curso";

inline std::string read_whole_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// One step of the learner: keys typed at one moment, after everything before has
// been dealt with (prompts drop keys typed ahead of them).
struct Step {
  std::vector<platform::KeyCode> keys;
};

inline Step keys(std::initializer_list<platform::KeyCode> k) { return Step{k}; }
// Down pressed `times` times, then Return: the option that many below the bar's.
inline Step down_and_return(int times) {
  Step s;
  for (int i = 0; i < times; ++i) s.keys.push_back(platform::key::kDown);
  s.keys.push_back(platform::key::kReturn);
  return s;
}
// Types a text and ends it with Return.
inline Step answer(std::string_view text) {
  Step s;
  for (char c : text) s.keys.push_back(static_cast<unsigned char>(c));
  s.keys.push_back(platform::key::kReturn);
  return s;
}

// The course played in a copy of its folder. Each program a lesson may run
// (tizamar, m3, r1, r2, practica) is a small script that notes its command line in
// runs.log and ends with the status written in `exit_<program>` (0 when there is
// none), so a walk runs no real program and can take either branch after a run.
class CourseWalk : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = hp_.dir.path();
    std::filesystem::copy(kCourse / "fuentes", std::filesystem::path(folder_) / "fuentes");
    for (const char* program : {"tizamar", "m3", "r1", "r2", "practica"}) {
      const std::string script = std::string("#!/bin/sh\necho \"$0 $*\" >> runs.log\n") +
                                 "[ -f exit_" + program + " ] && exit \"$(cat exit_" + program + ")\"\nexit 0\n";
      const std::string path = hp_.dir.write(program, script);
      ::chmod(path.c_str(), 0755);
    }
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
  }
  void TearDown() override { std::filesystem::current_path(previous_); }

  // The status the stand-in for `program` ends with from now on.
  void program_exits_with(const std::string& program, int status) {
    hp_.dir.write("exit_" + program, std::to_string(status) + "\n");
  }

  RunResult walk(const char* lesson, const std::vector<Step>& steps) {
    for (const Step& step : steps) {
      bool first = true;
      for (platform::KeyCode k : step.keys) {
        if (first) hp_.press_later(k);
        else hp_.press(k);
        first = false;
      }
    }
    return hp_.play(read_whole_file(kCourse / lesson));
  }

  std::string runs() { return read_whole_file(std::filesystem::path(folder_) / "runs.log"); }

  // The walk ended the lesson normally, exactly after its last step: a lesson that ends
  // early leaves keys unread, one that goes on waits for more.
  void expect_walked_to_the_end(const RunResult& r) {
    EXPECT_EQ(r.end, RunEnd::kExit) << r << "\n" << hp_.status_line();
    EXPECT_EQ(r.exit_code, 0) << r << "\n" << hp_.error_message() << "\n" << hp_.error_line();
    EXPECT_EQ(hp_.host.keys_left(), 0u) << "the lesson ended before the walk did";
  }

  HeadlessPlayer hp_;
  std::string folder_;
  std::filesystem::path previous_;
};

}  // namespace testing_support
