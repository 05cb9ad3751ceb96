// The listing viewer (l): a text file in a framed view over the work area, scrolled, printed and run.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace player {

struct Player;

// Rows and columns of the view: screen rows 5 to 21, columns 2 to 79.
inline constexpr int kListingRows = 17;
inline constexpr int kListingColumns = 78;

// ListingText: the file's lines as the viewer shows them, with an empty line before
// the first and after the last.
using ListingText = std::vector<std::string>;

// Splits CP437 text into listing lines as they are read in pieces of at most 80
// characters: each piece loses its new-line and is cut to 78 characters; the bare
// line end after a piece of exactly 80 characters is dropped; a NUL ends a piece's text.
ListingText split_listing_lines(std::string_view text);

void cmd_listing(Player& p, const char* operand);

}  // namespace player
