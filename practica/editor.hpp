// Which editor `practica editar` opens, and what the learner is told of its keys.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace practica {

// Where the choice came from: a variable, or the first of the defaults found along PATH.
enum class EditorSource {
  kVisual,
  kEditor,
  kNano,          // the course's own editor
  kSystemEditor,  // Debian's `editor`, followed to the program it stands for
  kVi,
};

// How to save and how to leave an editor, as sentences in Spanish.
struct EditorKeys {
  std::string_view shown_name;  // the name the learner knows it by: "vim" for vim.basic
  std::string_view save;
  std::string_view leave;
};

struct EditorChoice {
  std::vector<std::string> command;  // the program as named, then its arguments
  std::string path;                  // the program found along PATH
  std::string real_path;             // the same with its links followed
  EditorSource source = EditorSource::kNano;
  std::optional<EditorKeys> keys;    // nullopt for an editor practica does not know

  // The editor's name as the learner reads it.
  std::string shown_name() const;
  // True for nano, whose keys the course teaches: no word needed before it opens.
  bool taught() const;
};

// The keys of a program named `file_name` (such as "vim.basic"), or nullopt.
std::optional<EditorKeys> known_editor(std::string_view file_name);

// The editor to open: $VISUAL, else $EDITOR (split at blanks, no shell), else the first
// of nano, Debian's `editor` and vi along PATH. nullopt, with the reason in `error`
// (one or two lines without the program's name), when there is none.
std::optional<EditorChoice> choose_editor(std::string& error);

// What to say before opening an editor other than nano: its keys, or that practica does
// not know them. Empty for nano.
std::vector<std::string> editor_foreword(const EditorChoice& choice);

// The lines of `practica editor`: the editor, where the choice came from, its keys.
std::vector<std::string> editor_description(const EditorChoice& choice);

}  // namespace practica
