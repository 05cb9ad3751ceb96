// Sixel bands with run lengths; kitty images as zlib-compressed RGB in base64 chunks.
#include "pixel_protocols.hpp"

#include <zlib.h>

#include <array>

#include "platform/screen/palette.hpp"

namespace platform::graphics {

namespace {

// Both encoders turn palette indexes, masked to their low four bits, into one escape string and
// keep no state. sixel_image defines the palette, then goes down the picture in bands of six rows,
// laying one pass per colour present over the same band with its runs shortened by append_run.
// kitty_image expands the pixels to RGB, compresses them and sends the base64 text in chunks. The
// pixels must number at least width times height.
void append_run(std::string& out, char sixel, int count) {
  // A counted run costs at least three characters, so it first saves something at four: "!4" and
  // the sixel against four sixels.
  if (count >= 4) {
    out += '!';
    out += std::to_string(count);
    out += sixel;
  } else {
    out.append(static_cast<std::size_t>(count), sixel);
  }
}

std::string base64(const unsigned char* data, std::size_t size) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((size + 2) / 3 * 4);
  for (std::size_t i = 0; i < size; i += 3) {
    // Three bytes make four digits of six bits, with missing bytes taken as 0 and their digits
    // sent as '='. The single byte 0x4D gives 19 and 16, hence "TQ==".
    const unsigned v = static_cast<unsigned>(data[i]) << 16 | (i + 1 < size ? static_cast<unsigned>(data[i + 1]) << 8 : 0u) |
                       (i + 2 < size ? data[i + 2] : 0u);
    out += kDigits[v >> 18 & 63];
    out += kDigits[v >> 12 & 63];
    out += i + 1 < size ? kDigits[v >> 6 & 63] : '=';
    out += i + 2 < size ? kDigits[v & 63] : '=';
  }
  return out;
}

}  // namespace

std::string sixel_image(const std::vector<std::uint8_t>& pixels, int width, int height) {
  // P2 = 1: pixels are painted only where the image says, and it says everywhere.
  std::string out = "\x1bP0;1;0q\"1;1;" + std::to_string(width) + ';' + std::to_string(height);
  for (std::size_t c = 0; c < kVgaPalette.size(); ++c) {
    const Rgb& rgb = kVgaPalette[c];
    // Sixel RGB components are percentages, rounded down here: 170 becomes 66.
    out += '#' + std::to_string(c) + ";2;" + std::to_string(rgb.r * 100 / 255) + ';' +
           std::to_string(rgb.g * 100 / 255) + ';' + std::to_string(rgb.b * 100 / 255);
  }
  std::vector<char> sixels(static_cast<std::size_t>(width));
  for (int band = 0; band < height; band += 6) {
    std::array<bool, 16> present{};
    for (int y = band; y < std::min(band + 6, height); ++y)
      for (int x = 0; x < width; ++x) present[pixels[static_cast<std::size_t>(y * width + x)] & 15] = true;
    bool first = true;
    for (int c = 0; c < 16; ++c) {
      if (!present[static_cast<std::size_t>(c)]) continue;
      for (int x = 0; x < width; ++x) {
        int bits = 0;
        // The lowest bit is the band's top row, so pixels in rows 0 and 2 give 1 + 4 = 5, sent as
        // 'D'. A last band shorter than six rows leaves its upper bits clear.
        for (int k = 0; k < 6 && band + k < height; ++k)
          if ((pixels[static_cast<std::size_t>((band + k) * width + x)] & 15) == c) bits |= 1 << k;
        sixels[static_cast<std::size_t>(x)] = static_cast<char>('?' + bits);
      }
      int end = width;  // a colour's empty tail need not be sent
      while (end > 0 && sixels[static_cast<std::size_t>(end - 1)] == '?') --end;
      // '$' returns to the band's left edge, so the next colour fills in the places this one left
      // unpainted.
      if (!first) out += '$';
      first = false;
      out += '#' + std::to_string(c);
      for (int x = 0; x < end;) {
        int run = 1;
        while (x + run < end && sixels[static_cast<std::size_t>(x + run)] == sixels[static_cast<std::size_t>(x)]) ++run;
        append_run(out, sixels[static_cast<std::size_t>(x)], run);
        x += run;
      }
    }
    if (band + 6 < height) out += '-';
  }
  out += "\x1b\\";
  return out;
}

std::string kitty_image(const std::vector<std::uint8_t>& pixels, int width, int height, int cols, int rows) {
  std::vector<unsigned char> rgb;
  rgb.reserve(pixels.size() * 3);
  for (std::uint8_t p : pixels) {
    const Rgb& c = kVgaPalette[p & 15];
    rgb.insert(rgb.end(), {c.r, c.g, c.b});
  }
  // compress2 needs the buffer's capacity here and replaces it with the length written, so only
  // that many bytes are encoded below.
  uLongf packed_size = compressBound(static_cast<uLong>(rgb.size()));
  std::vector<unsigned char> packed(packed_size);
  if (compress2(packed.data(), &packed_size, rgb.data(), static_cast<uLong>(rgb.size()), Z_BEST_SPEED) != Z_OK)
    return {};
  const std::string payload = base64(packed.data(), packed_size);

  // q=2: the terminal answers nothing, so no reply comes in among the keys.
  std::string out = "\x1b_Ga=T,f=24,o=z,i=1,p=1,q=2,C=1,s=" + std::to_string(width) + ",v=" + std::to_string(height);
  if (cols > 0 && rows > 0) out += ",c=" + std::to_string(cols) + ",r=" + std::to_string(rows);
  // The payload goes in chunks of at most 4096 bytes, each marked whether more follow.
  constexpr std::size_t kChunk = 4096;
  // An empty payload still gets one closing chunk. With 5000 characters, 4096 go out with m=1 and
  // 904 with m=0; the first chunk continues the header already in out, later ones open their own.
  for (std::size_t i = 0; i < payload.size() || i == 0; i += kChunk) {
    const bool more = i + kChunk < payload.size();
    if (i > 0) out += "\x1b_Gq=2";
    out += more ? ",m=1;" : ",m=0;";
    out.append(payload, i, kChunk);
    out += "\x1b\\";
  }
  return out;
}

}  // namespace platform::graphics
