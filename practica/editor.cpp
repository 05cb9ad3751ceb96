// Choosing the learner's editor, and the table of the editors whose keys practica can tell.
#include "practica/editor.hpp"

#include <array>
#include <filesystem>
#include <sstream>

#include "platform/system/environment.hpp"
#include "practica/check.hpp"

namespace fs = std::filesystem;

namespace practica {

namespace {

struct KnownEditor {
  std::string_view file_name;
  EditorKeys keys;
};

constexpr EditorKeys kNanoKeys{"nano", "Para guardar: Ctrl+O y luego Return.", "Para salir: Ctrl+X."};
constexpr std::string_view kViSave = "Para guardar y salir: pulse Esc, escriba :wq y pulse Return.";
constexpr std::string_view kViLeave = "Para salir sin guardar: Esc, :q! y Return.";
constexpr std::string_view kEmacsSave = "Para guardar: Ctrl+X y luego Ctrl+S.";
constexpr std::string_view kEmacsLeave = "Para salir: Ctrl+X y luego Ctrl+C.";

// Every editor practica knows, by the file name of its program (Debian's variants
// of vim and emacs under their own names, as `editor` and `vi` lead to them).
constexpr std::array kKnownEditors{
    KnownEditor{"nano", kNanoKeys},
    KnownEditor{"vi", {"vi", kViSave, kViLeave}},
    KnownEditor{"nvi", {"vi", kViSave, kViLeave}},
    KnownEditor{"vim", {"vim", kViSave, kViLeave}},
    KnownEditor{"vim.basic", {"vim", kViSave, kViLeave}},
    KnownEditor{"vim.tiny", {"vim", kViSave, kViLeave}},
    KnownEditor{"vim.nox", {"vim", kViSave, kViLeave}},
    KnownEditor{"vim.gtk3", {"vim", kViSave, kViLeave}},
    KnownEditor{"nvim", {"nvim", kViSave, kViLeave}},
    KnownEditor{"emacs", {"emacs", kEmacsSave, kEmacsLeave}},
    KnownEditor{"emacs-nox", {"emacs", kEmacsSave, kEmacsLeave}},
    KnownEditor{"emacs-gtk", {"emacs", kEmacsSave, kEmacsLeave}},
    KnownEditor{"emacs-lucid", {"emacs", kEmacsSave, kEmacsLeave}},
    KnownEditor{"mg", {"mg", kEmacsSave, kEmacsLeave}},
    KnownEditor{"micro", {"micro", "Para guardar: Ctrl+S.", "Para salir: Ctrl+Q."}},
    KnownEditor{"mcedit", {"mcedit", "Para guardar: F2.", "Para salir: F10."}},
};

// Words of an editor setting such as "code --wait": split at blanks, no shell.
std::vector<std::string> words_of(const std::string& s) {
  std::vector<std::string> words;
  std::istringstream in(s);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

std::string file_name_of(const std::string& path) { return fs::path(path).filename().string(); }

// The program a path stands for, every link followed; the path itself when it cannot be.
std::string real_path_of(const std::string& path) {
  std::error_code ec;
  const fs::path real = fs::canonical(path, ec);
  return ec ? path : real.string();
}

EditorChoice chosen(std::vector<std::string> command, const std::string& path, EditorSource source) {
  EditorChoice c;
  c.command = std::move(command);
  c.path = path;
  c.real_path = real_path_of(path);
  c.source = source;
  // The real program decides (`editor` may be vim); a multi-call program such as
  // busybox is known by the name it was started as.
  c.keys = known_editor(file_name_of(c.real_path));
  if (!c.keys) c.keys = known_editor(file_name_of(c.command.front()));
  return c;
}

std::string source_line(const EditorChoice& c) {
  switch (c.source) {
    case EditorSource::kVisual:
      return "Lo elige la variable VISUAL.";
    case EditorSource::kEditor:
      return "Lo elige la variable EDITOR.";
    case EditorSource::kNano:
      return "Es el del curso: ni VISUAL ni EDITOR eligen otro.";
    case EditorSource::kSystemEditor:
      return "Es el editor del sistema, pues nano no está instalado.";
    case EditorSource::kVi:
      return "Es vi, pues no hay nano ni editor del sistema.";
  }
  return {};
}

constexpr std::string_view kUnknownKeys = "No conozco sus teclas: busque en su ayuda cómo guardar y salir.";

}  // namespace

std::string EditorChoice::shown_name() const {
  if (keys) return std::string(keys->shown_name);
  return file_name_of(command.front());
}

bool EditorChoice::taught() const { return keys && keys->shown_name == kNanoKeys.shown_name; }

std::optional<EditorKeys> known_editor(std::string_view file_name) {
  for (const KnownEditor& e : kKnownEditors)
    if (e.file_name == file_name) return e.keys;
  return std::nullopt;
}

std::optional<EditorChoice> choose_editor(std::string& error) {
  for (const auto& [var, source] : {std::pair{"VISUAL", EditorSource::kVisual}, std::pair{"EDITOR", EditorSource::kEditor}}) {
    const auto value = platform::get_env(var);
    if (!value) continue;
    std::vector<std::string> words = words_of(*value);
    if (words.empty()) continue;
    const auto path = find_along_path(words.front());
    if (!path) {
      error = "no encuentro el editor «" + words.front() + "» que indica la variable " + var + ".";
      return std::nullopt;
    }
    return chosen(std::move(words), *path, source);
  }
  if (const auto nano = find_along_path("nano")) return chosen({"nano"}, *nano, EditorSource::kNano);
  // Debian's choice among the installed editors; sensible-editor, which may ask the
  // learner to choose one first, is never taken.
  if (const auto editor = find_along_path("editor")) {
    const std::string real = file_name_of(real_path_of(*editor));
    if (real != "sensible-editor" && real != "select-editor") return chosen({"editor"}, *editor, EditorSource::kSystemEditor);
  }
  if (const auto vi = find_along_path("vi")) return chosen({"vi"}, *vi, EditorSource::kVi);
  error =
      "no encuentro ningún editor. Instale nano (en Debian o Ubuntu: sudo apt-get install nano)\n"
      "o indique el suyo en la variable EDITOR.";
  return std::nullopt;
}

std::vector<std::string> editor_foreword(const EditorChoice& choice) {
  if (choice.taught()) return {};
  if (choice.keys) return {"Se abre " + choice.shown_name() + ". " + std::string(choice.keys->save), std::string(choice.keys->leave)};
  std::string from;
  switch (choice.source) {
    case EditorSource::kVisual:
    case EditorSource::kEditor:
      from = std::string(", el editor que indica la variable ") + (choice.source == EditorSource::kVisual ? "VISUAL" : "EDITOR");
      break;
    default:
      from = ", el editor del sistema";
  }
  return {"Se abre " + choice.shown_name() + from + ".", std::string(kUnknownKeys)};
}

std::vector<std::string> editor_description(const EditorChoice& choice) {
  std::vector<std::string> lines = {"Su editor es " + choice.shown_name() + " (" + choice.real_path + ").",
                                    source_line(choice)};
  if (choice.keys) {
    lines.emplace_back(choice.keys->save);
    lines.emplace_back(choice.keys->leave);
  } else {
    lines.emplace_back(kUnknownKeys);
  }
  return lines;
}

}  // namespace practica
