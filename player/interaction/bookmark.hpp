// The course's bookmark: the lesson and section the learner last reached, kept in the workspace.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace player {

struct Player;

// The bookmark file in the workspace, beside practica's .progreso: one line, the
// lesson's file name and the label, parted by a blank.
inline constexpr std::string_view kBookmarkFile = ".marcador";
// The workspace's mark that the course's opening sequence was seen.
inline constexpr std::string_view kOpeningSeenFile = ".presentacion";

// A j line's operand: `etiqueta|título de la lección|título del apartado`.
struct BookmarkOperand {
  bool ok = false;
  std::string label;
  std::string lesson_title;
  std::string section_title;
};
BookmarkOperand read_bookmark_operand(const char* operand);

// Records the lesson being played and `label` as the bookmark.
void record_bookmark(Player& p, std::string_view label);

// Reads the bookmark into p.bookmark (nullopt when there is none). A file that does not
// name a lesson, a label of it and the j line of that label is reported once in a note
// and replaced by an empty one, which is no bookmark.
void read_bookmark(Player& p);

// "--from LABEL WORD LESSON": the player's words that play the bookmark.
std::string bookmark_player_words(const Player& p, std::string_view option_word);

}  // namespace player
