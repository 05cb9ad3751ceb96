// The progress file: one line per exercise, "NOMBRE si|no FALLOS", after a comment line.
#include "practica/progress.hpp"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string_view>

#include "practica/course.hpp"

namespace practica {

namespace {

// Keeps the results of each exercise in memory and carries them to and from the progress file.
// load() gives each line that is neither empty nor a comment to read_entry, which sets `p` only
// when all three fields are right. The record methods change entries_ alone, and save() writes the
// whole map, so a change lasts only once save() has succeeded.
bool read_entry(std::string_view line, std::string& name, ExerciseProgress& p) {
  std::istringstream in{std::string(line)};
  std::string passed, failures, extra;
  if (!(in >> name >> passed >> failures) || (in >> extra)) return false;
  if (passed != "si" && passed != "no") return false;
  int count = -1;
  const auto [end, ec] = std::from_chars(failures.data(), failures.data() + failures.size(), count);
  if (ec != std::errc() || end != failures.data() + failures.size() || count < 0) return false;
  for (char c : name)
    if (static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) >= 0x7F) return false;
  p.passed = passed == "si";
  p.failures = count;
  return true;
}

}  // namespace

Progress Progress::load(const std::string& path) {
  Progress progress;
  const auto text = read_text_file(path);
  if (!text) return progress;
  std::istringstream lines(*text);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line.front() == '#') continue;
    std::string name;
    ExerciseProgress p;
    // The first entry of a name wins; a repeated one only marks the file as damaged.
    if (read_entry(line, name, p) && !progress.entries_.count(name)) progress.entries_[name] = p;
    else progress.damaged_ = true;
  }
  // A file cut short in the middle of a line is damaged too.
  if (!text->empty() && text->back() != '\n') progress.damaged_ = true;
  return progress;
}

// Uses find because [] would create an entry just by asking.
ExerciseProgress Progress::of(const std::string& exercise) const {
  const auto it = entries_.find(exercise);
  return it == entries_.end() ? ExerciseProgress{} : it->second;
}

void Progress::record_pass(const std::string& exercise) { entries_[exercise].passed = true; }

int Progress::record_failure(const std::string& exercise) { return ++entries_[exercise].failures; }

bool Progress::save(const std::string& path) const {
  const std::string part = path + ".nuevo";
  {
    // The inner block closes the stream before the rename.
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out << "# Progreso de practica: ejercicio, superado (si o no), pruebas fallidas.\n";
    for (const auto& [name, p] : entries_) out << name << ' ' << (p.passed ? "si" : "no") << ' ' << p.failures << '\n';
    if (!out.flush()) {
      std::remove(part.c_str());
      return false;
    }
  }
  // Until this rename the old file is untouched, so a failed write loses no earlier progress.
  if (std::rename(part.c_str(), path.c_str()) != 0) {
    std::remove(part.c_str());
    return false;
  }
  return true;
}

}  // namespace practica
