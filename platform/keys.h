// Keyboard codes of the program: X key symbols translated to the Windows virtual-key numbers
// that the event handlers test, and key symbols translated to the character they type.
#pragma once

#include <cstdint>

namespace platform {

// Virtual-key numbers the program tests (the Windows numbering: letters and digits are their
// upper-case ASCII codes).
enum VirtualKey : int32_t {
  VkBack = 0x08, VkTab = 0x09, VkReturn = 0x0D, VkShift = 0x10, VkControl = 0x11, VkMenu = 0x12,
  VkPause = 0x13, VkCapital = 0x14, VkEscape = 0x1B, VkSpace = 0x20, VkPrior = 0x21, VkNext = 0x22,
  VkEnd = 0x23, VkHome = 0x24, VkLeft = 0x25, VkUp = 0x26, VkRight = 0x27, VkDown = 0x28,
  VkInsert = 0x2D, VkDelete = 0x2E, VkNumpad0 = 0x60, VkMultiply = 0x6A, VkAdd = 0x6B,
  VkSubtract = 0x6D, VkDecimal = 0x6E, VkDivide = 0x6F, VkF1 = 0x70, VkF12 = 0x7B,
  VkOemPlus = 0xBB, VkOemComma = 0xBC, VkOemMinus = 0xBD, VkOemPeriod = 0xBE
};

// The virtual key of an X key symbol; 0 for a symbol the program has no key for.
int32_t virtualKeyOfKeysym(unsigned long keysym);

// The UTF-16 unit a key symbol types (Latin-1 symbols, Unicode symbols of the basic plane,
// Return, Tab, BackSpace and Escape as their control characters); 0 when it types nothing.
char16_t characterOfKeysym(unsigned long keysym);

}  // namespace platform
