// Every entry of a course's DIAGNOSTICOS, through practica's own compile and report: its example's first message is explained by it.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "practica/check.hpp"
#include "practica/course.hpp"
#include "practica/diagnostics.hpp"
#include "practica/report.hpp"
#include "practica_run.hpp"
#include "support/scratch_dir.hpp"

using testing_support::ScratchDir;

namespace catalogue_examples_test {

const std::string kCourseFolder = std::string(TIZAMAR_SOURCE_DIR) + "/curso";

// What practica made of one entry's example.
struct ExampleOutcome {
  practica::CheckStage stage = practica::CheckStage::kRan;
  bool passed = false;
  bool blocked = false;           // a warning kept it from passing
  std::string first_entry;        // the entry that explains the first message shown; empty: none
  std::string first_explanation;  // filled in
  std::string report;
  std::string compiler_messages;
};

ExampleOutcome check_example(const practica::CatalogueEntry& entry,
                             const std::shared_ptr<const practica::DiagnosticCatalogue>& catalogue) {
  auto parsed = practica::parse_exercise(
      "titulo: Ejemplo\nfichero: ejemplo.c\nfallo: salida\n--- enunciado\nE\n--- pista\nP\n--- caso C\n--- estado\n0\n");
  practica::Exercise exercise = *parsed.exercise;
  ScratchDir dir;
  dir.write("ejemplo.c", entry.example);
  const practica::CheckResult result = practica::check_program(exercise, dir.path(), catalogue.get());
  ExampleOutcome out;
  out.stage = result.stage;
  out.passed = result.all_passed();
  out.blocked = result.blocked();
  out.compiler_messages = result.compiler_messages;
  if (!result.diagnostics.empty()) {
    out.first_entry = result.diagnostics.front().entry;
    out.first_explanation = result.diagnostics.front().explanation;
  }
  // Wide enough that no explanation line is cut.
  out.report = practica::check_report("EJEMPLO", exercise, result, 1, 400);
  return out;
}

// Each entry's example checked in threads of their own, as compiling takes a while.
void check_examples(const std::string& course) {
  const practica::CatalogueLoad load = practica::load_catalogue(course);
  ASSERT_TRUE(load.error.empty()) << load.error;
  ASSERT_TRUE(load.catalogue) << course << " has no DIAGNOSTICOS";
  const std::vector<practica::CatalogueEntry>& entries = load.catalogue->entries;
  ASSERT_FALSE(entries.empty());
  std::vector<ExampleOutcome> outcomes(entries.size());
  std::atomic<std::size_t> next{0};
  std::vector<std::thread> workers;
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  for (unsigned t = 0; t < threads; ++t)
    workers.emplace_back([&] {
      for (std::size_t i = next++; i < entries.size(); i = next++) outcomes[i] = check_example(entries[i], load.catalogue);
    });
  for (std::thread& w : workers) w.join();

  for (std::size_t i = 0; i < entries.size(); ++i) {
    const practica::CatalogueEntry& entry = entries[i];
    const ExampleOutcome& got = outcomes[i];
    SCOPED_TRACE("entry «" + entry.name + "», DIAGNOSTICOS line " + std::to_string(entry.line));
    ASSERT_TRUE(got.stage == practica::CheckStage::kRan || got.stage == practica::CheckStage::kCompileError)
        << got.report;
    EXPECT_EQ(got.first_entry, entry.name) << "the first message shown is explained by another entry\n"
                                           << got.report << "\n" << got.compiler_messages;
    if (got.first_entry != entry.name) continue;
    std::istringstream lines(got.first_explanation);
    for (std::string line; std::getline(lines, line);) {
      if (!line.empty()) {
        EXPECT_NE(got.report.find("  " + line + "\n"), std::string::npos) << line << "\n" << got.report;
      }
    }
    // A blocking warning blocks by itself, and a plain one does not (its example holds no other).
    if (entry.kind != practica::EntryKind::kError) {
      EXPECT_EQ(got.blocked, entry.kind == practica::EntryKind::kBlocking) << got.report;
    }
    if (entry.kind == practica::EntryKind::kBlocking) {
      EXPECT_FALSE(got.passed) << got.report;
    }
  }
}

}  // namespace catalogue_examples_test

TEST(CatalogueExamples, EachExampleOfTheCourseIsExplainedByItsOwnEntry) {
  using namespace catalogue_examples_test;
  ASSERT_TRUE(std::filesystem::exists(practica::catalogue_path(kCourseFolder)))
      << "the course has no " << practica::catalogue_path(kCourseFolder);
  check_examples(kCourseFolder);
}

TEST(CatalogueExamples, AndThoseOfTheTestCourse) { catalogue_examples_test::check_examples(testing_support::fixture_course()); }

// An explanation's «Se explica en la lección 12, «Tipos y bits»» sends the learner to a
// lesson: it must be one of INDICE's, with the number and the title the course gives it.
TEST(CatalogueExamples, EachLessonNamedIsALessonOfTheCourse) {
  using namespace catalogue_examples_test;
  const practica::CatalogueLoad load = practica::load_catalogue(kCourseFolder);
  ASSERT_TRUE(load.catalogue) << load.error;
  std::vector<std::string> lessons;
  for (const practica::IndexLesson& lesson : practica::read_lessons(kCourseFolder))
    lessons.push_back(std::to_string(lesson.number) + ", «" + lesson.title + "»");
  ASSERT_FALSE(lessons.empty());
  for (const practica::CatalogueEntry& entry : load.catalogue->entries) {
    if (entry.lesson.empty()) continue;
    EXPECT_NE(std::find(lessons.begin(), lessons.end(), entry.lesson), lessons.end())
        << "entry «" << entry.name << "», DIAGNOSTICOS line " << entry.line << ": no lesson " << entry.lesson;
  }
}
