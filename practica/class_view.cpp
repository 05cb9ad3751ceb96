// The class view: workspaces found under the teacher's folders, their owners, and the table of lessons.
#include "practica/class_view.hpp"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>

#include "practica/exercise.hpp"

namespace fs = std::filesystem;

namespace practica {

namespace {

// Lessons numbered 0 or below share the label "Otros"; number 7 gives "L7". The CSV header, the
// table header and the legend take their labels from here, so they match.
std::string column_label(const LessonColumn& lesson) {
  if (lesson.number <= 0) return "Otros";
  // Appended: g++ 12 at -O3 warns falsely (restrict) on "L" + a string.
  std::string label = "L";
  return label.append(std::to_string(lesson.number));
}

// A CSV field, quoted when it holds a comma, a quote or a line break.
std::string csv_field(const std::string& text) {
  // Text with none of these characters passes through unchanged, an empty name included.
  if (text.find_first_of(",\"\n\r") == std::string::npos) return text;
  std::string out = "\"";
  for (char c : text) {
    // A quote inside a quoted field is written twice: a"b becomes "a""b". Commas and line breaks
    // need only the surrounding quotes.
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// Width is counted in screen columns, not bytes: "José" is 5 bytes in UTF-8 but 4 columns, so
// padding it to 6 adds 2 spaces. Text already as wide as asked is returned whole, which also keeps
// the unsigned subtraction from wrapping.
std::string padded(const std::string& text, std::size_t columns) {
  const std::size_t used = static_cast<std::size_t>(utf8_columns(text));
  return used >= columns ? text : text + std::string(columns - used, ' ');
}

// The user name of `uid`, or the number when the system knows no such user.
std::string user_name(uid_t uid) {
  passwd entry{};
  passwd* found = nullptr;
  // getpwuid_r puts the strings that entry points to in this buffer, so the name must be copied
  // into the result before the buffer is destroyed. If the buffer is too small the call fails and
  // the number is returned.
  std::vector<char> buffer(16384);
  if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr && found->pw_name != nullptr)
    return found->pw_name;
  return std::to_string(uid);
}

}  // namespace

// Each name adds to exactly one counter, so the three add up to the size of the list. A pass is
// tested first: an exercise passed after failures or hints counts as passed only.
LessonCount count_lesson(const Progress& progress, const std::vector<std::string>& exercises) {
  LessonCount count;
  for (const std::string& name : exercises) {
    const ExerciseProgress p = progress.of(name);
    if (p.passed) ++count.passed;
    else if (p.failures > 0 || p.hints > 0) ++count.tried;
    else ++count.untouched;
  }
  return count;
}

std::string class_table(const std::vector<LessonColumn>& lessons, const std::vector<LearnerRow>& learners,
                        ClassFormat format) {
  std::ostringstream out;
  if (format == ClassFormat::kCsv) {
    out << "alumno";
    for (const LessonColumn& lesson : lessons) {
      // The label needs no csv_field: it is "Otros" or "L" and digits, with nothing to quote.
      const std::string label = column_label(lesson);
      out << ',' << label << " superados," << label << " intentados," << label << " sin empezar";
    }
    out << '\n';
    for (const LearnerRow& learner : learners) {
      out << csv_field(learner.name);
      for (const LessonColumn& lesson : lessons) {
        const LessonCount c = count_lesson(learner.progress, lesson.exercises);
        out << ',' << c.passed << ',' << c.tried << ',' << c.untouched;
      }
      out << '\n';
    }
    return out.str();
  }
  // Row 0 is the header. Every row gets one cell for the name and one per lesson, so widths can be
  // sized from row 0 and indexed by any row.
  std::vector<std::vector<std::string>> rows{{"Alumno"}};
  for (const LessonColumn& lesson : lessons) rows[0].push_back(column_label(lesson));
  for (const LearnerRow& learner : learners) {
    std::vector<std::string> row{learner.name};
    for (const LessonColumn& lesson : lessons) {
      const LessonCount c = count_lesson(learner.progress, lesson.exercises);
      row.push_back(std::to_string(c.passed) + "/" + std::to_string(c.tried) + "/" + std::to_string(c.untouched));
    }
    rows.push_back(std::move(row));
  }
  std::vector<std::size_t> widths(rows[0].size(), 0);
  for (const auto& row : rows)
    for (std::size_t i = 0; i < row.size(); ++i)
      widths[i] = std::max(widths[i], static_cast<std::size_t>(utf8_columns(row[i])));
  out << "Ejercicios de cada lección: superados/intentados/sin empezar (los retos no cuentan).\n\n";
  for (const auto& row : rows) {
    std::string line;
    for (std::size_t i = 0; i < row.size(); ++i) line += (i == 0 ? "" : "  ") + padded(row[i], widths[i]);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out << line << '\n';
  }
  out << '\n';
  for (const LessonColumn& lesson : lessons)
    out << padded(column_label(lesson), 5) << (lesson.title.empty() ? "(sin título)" : lesson.title) << " ("
        << lesson.exercises.size() << (lesson.exercises.size() == 1 ? " ejercicio)\n" : " ejercicios)\n");
  return out.str();
}

// Works in two passes, since the way rows are named depends on the owners of all the workspaces
// found. A folder given twice is listed twice.
std::vector<ClassWorkspace> class_workspaces(const std::vector<std::string>& folders, std::ostream& err) {
  struct Found {
    std::string path;
    std::string folder_name;
    uid_t owner;
  };
  std::vector<Found> found;
  const auto add = [&found](const fs::path& path, std::string folder_name) {
    struct stat st{};
    // Workspaces whose stat fails share this one value, so two of them are enough to make the rows
    // go by folder name.
    const uid_t owner = stat(path.c_str(), &st) == 0 ? st.st_uid : static_cast<uid_t>(-1);
    found.push_back({path.string(), std::move(folder_name), owner});
  };
  for (const std::string& folder : folders) {
    std::error_code ec;
    const fs::path dir = fs::path(folder).lexically_normal();
    if (!fs::is_directory(dir, ec)) {
      err << "practica: no existe la carpeta " << folder << ".\n";
      continue;
    }
    // This test comes first, so a folder with its own progress file is not searched for workspaces
    // below it.
    if (fs::exists(dir / kProgressFileName, ec)) {
      // A workspace named by itself: named by its folder, or by the one above "tizamar".
      const fs::path name = dir.filename().empty() ? dir.parent_path().filename() : dir.filename();
      // A path ending in '/' has an empty filename, so the name is taken one level higher: for
      // /home/ana/tizamar/, name is "tizamar" and parent is /home/ana, giving the row "ana".
      const fs::path parent = dir.filename().empty() ? dir.parent_path().parent_path() : dir.parent_path();
      add(dir, name == "tizamar" && !parent.filename().empty() ? parent.filename().string() : name.string());
      continue;
    }
    std::vector<fs::path> below;
    // If the folder cannot be opened, ec makes this an empty range, and it is reported below as
    // holding no workspace.
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
      std::error_code e2;
      if (entry.is_directory(e2) && fs::is_directory(entry.path() / "tizamar", e2)) below.push_back(entry.path());
    }
    // Directory iteration has no set order; sorting keeps the rows the same from run to run.
    std::sort(below.begin(), below.end());
    if (below.empty()) {
      err << "practica: en " << folder << " no hay ninguna carpeta de trabajo (ni " << kProgressFileName
          << " ni */tizamar).\n";
      continue;
    }
    for (const fs::path& home : below) add(home / "tizamar", home.filename().string());
  }
  std::set<uid_t> owners;
  for (const Found& f : found) owners.insert(f.owner);
  // The set drops repeats, so the sizes match only when all owners differ. Uids 1001, 1002 and
  // 1002 give 2 owners for 3 workspaces, and all three rows take folder names.
  const bool by_owner = owners.size() == found.size();
  std::vector<ClassWorkspace> workspaces;
  for (const Found& f : found) workspaces.push_back({f.path, by_owner ? user_name(f.owner) : f.folder_name});
  return workspaces;
}

}  // namespace practica
