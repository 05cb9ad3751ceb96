// The listing command (l): a text file shown in the listing viewer, with the program its R key runs.
#pragma once

#include <cstring>
#include <string>

#include "platform/system/files.hpp"
#include "platform/text/cp437.hpp"
#include "player/commands/command_row.hpp"
#include "player/commands/lesson_check.hpp"
#include "player/interaction/errors.hpp"
#include "player/interaction/listing.hpp"
#include "player/script/operands.hpp"
#include "player/state/lesson.hpp"
#include "player/state/player.hpp"

namespace player {

namespace listing_commands {

// The listing's operand, checked; a bad one stops the lesson.
inline ListingOperand checked_operand(Player& p, const char* operand) {
  using namespace cp437::literals;
  ListingOperand read = read_listing_operand(operand);
  if (read.bad_type) script_error(p, "Número de tipo de ventana no válido"_cp);
  if (!read.ok) bad_parameters(p);
  // A character the code page lacks stands as a '?', which names no file or the wrong one.
  if (p.lesson.lost_in_line(operand)) bad_parameters(p);
  return read;
}

}  // namespace listing_commands

inline void cmd_listing(Player& p, const char* operand) { view_listing(p, listing_commands::checked_operand(p, operand)); }

// Linear: the listing's lines with their numbers, a page at a time (Return, q leaves, R runs).
inline void linear_listing(Player& p, const char* operand) {
  linear_view_listing(p, listing_commands::checked_operand(p, operand));
}

inline void check_listing(LessonCheck& c, std::size_t i, const char* letter) {
  const char* operand = letter + 1;
  const ListingOperand l = read_listing_operand(operand);
  if (!l.ok) {
    c.at(i, letter, Severity::kError,
         std::string(l.bad_type ? "Número de tipo de ventana no válido: " : "Parámetros incorrectos: ") + l.why);
    return;
  }
  if (!platform::find_named_file(cp437::to_utf8(l.name), {c.lesson_dir}))
    c.at(i, std::strstr(operand, l.name.c_str()), Severity::kWarning,
         "no encuentro el listado " + in_quotes(l.name) + " ni desde la carpeta actual ni desde la de la lección");
  // The program the R key runs, as the viewer runs it.
  if (*l.program != '\0') {
    const char* program = l.program;
    skip_blanks(program);
    c.run_command(i, program, l.program);
  }
}

inline constexpr CommandRow kListingCommands[] = {
    {'l', cmd_listing, check_listing, linear_listing},
};

}  // namespace player
