// Translation of X key symbols into virtual keys and typed characters.
#include "platform/keys.h"

#include <X11/keysym.h>

namespace platform {

// Tests the contiguous ranges first by arithmetic, then the single keys in the switch. No entry
// has the number 0, so 0 can stand for a symbol without a key.
int32_t virtualKeyOfKeysym(unsigned long keysym) {
  // Lower-case symbols fold onto the capitals, so a letter gives the same key with or without
  // Shift: XK_c is XK_a + 2, giving 'A' + 2 = 'C' (0x43).
  if (keysym >= XK_a && keysym <= XK_z) return static_cast<int32_t>(keysym - XK_a + 'A');
  if (keysym >= XK_A && keysym <= XK_Z) return static_cast<int32_t>(keysym);
  if (keysym >= XK_0 && keysym <= XK_9) return static_cast<int32_t>(keysym);
  // Both numberings run without gaps, so the offset carries over: XK_F5 gives 0x70 + 4 = 0x74.
  if (keysym >= XK_F1 && keysym <= XK_F12) return static_cast<int32_t>(VkF1 + (keysym - XK_F1));
  // These symbols arrive with Num Lock on. With it off the same keys send XK_KP_Home, XK_KP_Left
  // and so on, which the switch maps to the navigation keys.
  if (keysym >= XK_KP_0 && keysym <= XK_KP_9)
    return static_cast<int32_t>(VkNumpad0 + (keysym - XK_KP_0));
  switch (keysym) {
    case XK_BackSpace: return VkBack;
    // X usually reports Shift+Tab as XK_ISO_Left_Tab, which would otherwise give no key.
    case XK_Tab: case XK_ISO_Left_Tab: return VkTab;
    case XK_Return: case XK_KP_Enter: return VkReturn;
    case XK_Shift_L: case XK_Shift_R: return VkShift;
    case XK_Control_L: case XK_Control_R: return VkControl;
    case XK_Alt_L: case XK_Alt_R: case XK_Meta_L: case XK_Meta_R: return VkMenu;
    case XK_Pause: return VkPause;
    case XK_Caps_Lock: return VkCapital;
    case XK_Escape: return VkEscape;
    case XK_space: return VkSpace;
    case XK_Prior: case XK_KP_Prior: return VkPrior;
    case XK_Next: case XK_KP_Next: return VkNext;
    case XK_End: case XK_KP_End: return VkEnd;
    case XK_Home: case XK_KP_Home: return VkHome;
    case XK_Left: case XK_KP_Left: return VkLeft;
    case XK_Up: case XK_KP_Up: return VkUp;
    case XK_Right: case XK_KP_Right: return VkRight;
    case XK_Down: case XK_KP_Down: return VkDown;
    case XK_Insert: case XK_KP_Insert: return VkInsert;
    case XK_Delete: case XK_KP_Delete: return VkDelete;
    case XK_KP_Multiply: return VkMultiply;
    case XK_KP_Add: return VkAdd;
    case XK_KP_Subtract: return VkSubtract;
    case XK_KP_Decimal: return VkDecimal;
    case XK_KP_Divide: return VkDivide;
    // On a US layout the two symbols of each of these pairs share one key, so Shift does not
    // change the result.
    case XK_plus: case XK_equal: return VkOemPlus;
    case XK_comma: case XK_less: return VkOemComma;
    case XK_minus: case XK_underscore: return VkOemMinus;
    case XK_period: case XK_greater: return VkOemPeriod;
    default: return 0;
  }
}

char16_t characterOfKeysym(unsigned long keysym) {
  switch (keysym) {
    case XK_Return: case XK_KP_Enter: return u'\r';
    case XK_Tab: return u'\t';
    case XK_BackSpace: return u'\b';
    case XK_Escape: return 0x1B;
    default: break;
  }
  // Keypad symbols lie outside the Latin-1 ranges below and need their own step: XK_KP_4 types
  // '4'.
  if (keysym >= XK_KP_0 && keysym <= XK_KP_9) return static_cast<char16_t>('0' + (keysym - XK_KP_0));
  if (keysym == XK_KP_Decimal) return u'.';
  // Latin-1 symbols have the character's own code as value. The gap from 0x7F to 0x9F holds
  // control codes, which type nothing here.
  if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF))
    return static_cast<char16_t>(keysym);
  // Key symbols 0x01000000 + code point name Unicode characters directly.
  if (keysym >= 0x01000100 && keysym <= 0x0100FFFF) {
    unsigned long code = keysym - 0x01000000;
    // Surrogates are halves of a UTF-16 pair and no characters by themselves.
    if (code >= 0xD800 && code <= 0xDFFF) return 0;
    return static_cast<char16_t>(code);
  }
  if (keysym == XK_EuroSign) return 0x20AC;
  return 0;
}

}  // namespace platform
