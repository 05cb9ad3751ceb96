// KeyCode: one key press as the PC keyboard reports it (character code, or scan code x 256).
#pragma once

#include <cstdint>

namespace platform {

using KeyCode = std::uint16_t;

namespace key {
inline constexpr KeyCode kBackspace = 0x0008;
inline constexpr KeyCode kTab = 0x0009;
inline constexpr KeyCode kReturn = 0x000D;
inline constexpr KeyCode kEsc = 0x001B;
inline constexpr KeyCode kF1 = 0x3B00;
inline constexpr KeyCode kF2 = 0x3C00;
inline constexpr KeyCode kF3 = 0x3D00;
inline constexpr KeyCode kF4 = 0x3E00;
inline constexpr KeyCode kF5 = 0x3F00;
inline constexpr KeyCode kF6 = 0x4000;
inline constexpr KeyCode kF7 = 0x4100;
inline constexpr KeyCode kF8 = 0x4200;
inline constexpr KeyCode kF9 = 0x4300;
inline constexpr KeyCode kF10 = 0x4400;
inline constexpr KeyCode kHome = 0x4700;
inline constexpr KeyCode kUp = 0x4800;
inline constexpr KeyCode kPgUp = 0x4900;
inline constexpr KeyCode kLeft = 0x4B00;
inline constexpr KeyCode kRight = 0x4D00;
inline constexpr KeyCode kEnd = 0x4F00;
inline constexpr KeyCode kDown = 0x5000;
inline constexpr KeyCode kPgDn = 0x5100;
inline constexpr KeyCode kInsert = 0x5200;
inline constexpr KeyCode kDelete = 0x5300;
inline constexpr KeyCode kCtrlPrtSc = 0x7200;
// Ctrl-Q as a PC gives it (scan code 0x10, character 17): the key that ends a course session.
inline constexpr KeyCode kCtrlQ = 0x1011;
inline constexpr KeyCode kCtrlPgDn = 0x7600;
inline constexpr KeyCode kCtrlPgUp = 0x8400;
// Ctrl-C, the break key: handed to the break hook, never delivered as a key.
inline constexpr KeyCode kBreak = 0x0003;
}  // namespace key

}  // namespace platform
