// The listing viewer (l): a text file in a framed view over the work area, scrolled, printed and run.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/system/memory.hpp"

namespace player {

struct Player;

// Rows and columns of the view: screen rows 5 to 21, columns 2 to 79.
inline constexpr int kListingRows = 17;
inline constexpr int kListingColumns = 78;

// ListingText: the file's lines as the viewer shows them, with an empty line before
// the first and after the last.
using ListingText = std::vector<std::string, platform::BlockAllocator<std::string>>;

// Splits CP437 text into listing lines as they are read in pieces of at most 80
// characters: each piece loses its new-line and is cut to 78 characters; the bare
// line end after a piece of exactly 80 characters is dropped; a NUL ends a piece's text.
ListingText split_listing_lines(std::string_view text);

// Where the lines hold a control code (1-31, 127) that came from the file as a
// character, a UTF-8 file's • or ◙: a glyph to print as such, never a control.
struct ListingGlyphs {
  std::vector<std::pair<std::size_t, std::size_t>> at;  // (line, column), ascending
  bool is_glyph(std::size_t line, std::size_t column) const;
};

struct Listing {
  ListingText lines;
  ListingGlyphs glyphs;
};

// A listing file's bytes as listing lines: read as text (Ctrl-Z ends it, carriage
// returns are dropped, a UTF-8 file is converted) and split as split_listing_lines
// does, where only a line feed the file holds as a byte ends a line.
Listing read_listing_lines(std::string_view file_bytes);

struct ListingOperand;
// Shows the listing an l line names over the work area until Return, Right, Left
// or Esc; Left and Esc go back as they do from a prompt.
void view_listing(Player& p, const ListingOperand& read);
// The same in a linear session: the lines said with their numbers, a page at a time,
// Return for the next page, q to leave, R to run the program.
void linear_view_listing(Player& p, const ListingOperand& read);

}  // namespace player
