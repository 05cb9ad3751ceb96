// The glyph encoder: one table of bytes per glyph, built at start-up, and the set in force.
#include "glyph_encoder.hpp"

#include "platform/text/cp437.hpp"

namespace platform {

// Turns glyph numbers into terminal bytes by looking them up in a table that is fixed once built
// and held through a shared pointer. A constructor picks the common UTF-8 table or works out one
// for the given charset, trying fallbacks in order for glyphs it lacks. Appending then consults
// that table and sends a set switch only when the tracked mode differs from the one needed. That
// tracking holds only if callers report each attribute reset and leave the alternate set before
// writing other text.
std::shared_ptr<const GlyphEncoder::Table> GlyphEncoder::utf8_table() {
  static const auto table = [] {
    auto t = std::make_shared<Table>();
    const cp437::Charset utf8 = cp437::Charset::utf8();
    for (int b = 0; b < 256; ++b) t->normal[static_cast<std::size_t>(b)] = utf8.glyph(static_cast<std::uint8_t>(b));
    return t;
  }();
  return table;
}

GlyphEncoder::GlyphEncoder() : table_(utf8_table()) {}

GlyphEncoder::GlyphEncoder(const cp437::Charset& charset, const AlternateCharset& alternate,
                           const std::string& normal) {
  if (charset.is_utf8()) {
    table_ = utf8_table();
    return;
  }
  auto t = std::make_shared<Table>();
  // What the terminal draws each line-drawing letter by; 0 where it has none.
  std::array<char, 128> drawn{};
  if (!alternate.enter.empty() && !alternate.leave.empty()) {
    // The pair bound drops an odd trailing byte, and a letter listed twice keeps its last drawing.
    for (std::size_t i = 0; i + 1 < alternate.pairs.size(); i += 2) {
      const auto letter = static_cast<unsigned char>(alternate.pairs[i]);
      if (letter < 128) drawn[letter] = alternate.pairs[i + 1];
    }
  }
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<std::uint8_t>(b);
    const auto i = static_cast<std::size_t>(b);
    t->normal[i] = charset.glyph(byte);
    if (!t->normal[i].empty()) continue;
    if (const char plain = cp437::spanish_plain(cp437::kGlyph[i])) {
      t->normal[i] = std::string(1, plain);
      continue;
    }
    // The first alternate the terminal can draw wins, so the order of this list is the order of
    // preference.
    for (char letter : cp437::line_drawing_alternates(byte)) {
      if (char d = drawn[static_cast<unsigned char>(letter)]) {
        t->alternate[i] = d;
        t->any_alternate = true;
        break;
      }
    }
    if (t->alternate[i] != 0) continue;
    const char shape = cp437::ascii_shape(byte);
    t->normal[i] = shape != 0 ? std::string(1, shape) : std::string("?");
  }
  t->enter = alternate.enter;
  t->leave = alternate.leave;
  // With leave ESC ( B and normal ESC ( B ESC [ m, the search succeeds, so a reset also ends the
  // alternate set.
  t->normal_leaves = !t->leave.empty() && normal.find(t->leave) != std::string::npos;
  table_ = t;
}

void GlyphEncoder::append(std::string& out, std::uint8_t b) {
  const Table& t = *table_;
  if (!t.any_alternate) {
    out += t.normal[b];
    return;
  }
  // A space is a space in either set: no switch for it.
  if (b == ' ') {
    out += ' ';
    return;
  }
  if (t.alternate[b] != 0) {
    if (mode_ != Mode::kAlternate) out += t.enter;
    mode_ = Mode::kAlternate;
    out += t.alternate[b];
  } else {
    // An unknown mode also sends the leave string, since the alternate set may be in force.
    if (mode_ != Mode::kNormal) out += t.leave;
    mode_ = Mode::kNormal;
    out += t.normal[b];
  }
}

bool GlyphEncoder::single_byte(std::uint8_t b) const {
  return table_->alternate[b] == 0 && table_->normal[b].size() == 1;
}

void GlyphEncoder::attributes_reset() {
  if (!table_->any_alternate || mode_ == Mode::kNormal) return;
  // Unknown makes the next glyph other than a space send its switch explicitly.
  mode_ = table_->normal_leaves ? Mode::kNormal : Mode::kUnknown;
}

void GlyphEncoder::leave(std::string& out) {
  if (!table_->any_alternate || mode_ == Mode::kNormal) return;
  out += table_->leave;
  mode_ = Mode::kNormal;
}

}  // namespace platform
