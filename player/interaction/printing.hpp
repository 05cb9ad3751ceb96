// Printing a listing on lpt1: pages of 62 lines with a header, stopped by Esc or the break key.
#pragma once

#include <string>
#include <string_view>

#include "player/interaction/listing.hpp"

namespace player {

struct Player;

inline constexpr int kPrintPageLines = 62;

// The header line of a printed page, ended by a new-line.
std::string print_header(std::string_view file_name, int page);

// Prints every line of the listing, its two empty lines included, with a window that
// says so; printer faults go to critical_error_handler, and so does a printer that
// cannot be opened or a spooler that ends with an error (not ready: Return tries
// again, the latter sending the whole listing again). The caller drops typed-ahead keys.
// Control codes that came from the file as characters (`glyphs`) are printed as
// those characters; the listing's other bytes go out as they are.
void print_listing(Player& p, const ListingText& text, std::string_view file_name, const ListingGlyphs& glyphs = {});

}  // namespace player
