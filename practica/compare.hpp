// Comparing what a program wrote with what a case expects, line by line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace practica {

// The lines of a text as they are compared: blanks (spaces, tabs, carriage returns)
// at the end of each line dropped, a missing final line feed and empty lines at the
// very end ignored.
std::vector<std::string> comparable_lines(std::string_view text);

// The index (from 0) of the first line that differs, or nullopt when the texts match.
// A line missing on one side differs.
std::optional<std::size_t> first_difference(std::string_view expected, std::string_view actual);

}  // namespace practica
