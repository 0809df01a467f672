// Virtual-key codes of the device and the desktop, and the names scripts may use for them.
#pragma once
#include <cstdint>

namespace host {

const uint32_t VK_BACK    = 0x08;
const uint32_t VK_TAB     = 0x09;
const uint32_t VK_RETURN  = 0x0D;
const uint32_t VK_SHIFT   = 0x10;
const uint32_t VK_CONTROL = 0x11;
const uint32_t VK_MENU    = 0x12;
const uint32_t VK_CAPITAL = 0x14;
const uint32_t VK_ESCAPE  = 0x1B;
const uint32_t VK_SPACE   = 0x20;
const uint32_t VK_PRIOR   = 0x21;
const uint32_t VK_NEXT    = 0x22;
const uint32_t VK_END     = 0x23;
const uint32_t VK_HOME    = 0x24;
const uint32_t VK_LEFT    = 0x25;
const uint32_t VK_UP      = 0x26;
const uint32_t VK_RIGHT   = 0x27;
const uint32_t VK_DOWN    = 0x28;
const uint32_t VK_INSERT  = 0x2D;
const uint32_t VK_DELETE  = 0x2E;
const uint32_t VK_LWIN    = 0x5B;
const uint32_t VK_NUMPAD0 = 0x60;
const uint32_t VK_MULTIPLY = 0x6A;
const uint32_t VK_ADD     = 0x6B;
const uint32_t VK_SUBTRACT = 0x6D;
const uint32_t VK_DECIMAL = 0x6E;
const uint32_t VK_DIVIDE  = 0x6F;
const uint32_t VK_F1      = 0x70;      // ... VK_F12 = 0x7B
const uint32_t VK_F8      = 0x77;
const uint32_t VK_F9      = 0x78;
const uint32_t VK_F10     = 0x79;
const uint32_t VK_F11     = 0x7A;
const uint32_t VK_F12     = 0x7B;
const uint32_t VK_ACTION  = 0x86;      // the centre of the direction pad
const uint32_t VK_APP1    = 0xC1;      // hardware buttons 1..5: 0xC1..0xC5
const uint32_t VK_APP2    = 0xC2;
const uint32_t VK_APP3    = 0xC3;
const uint32_t VK_APP4    = 0xC4;
const uint32_t VK_APP5    = 0xC5;

// The key code of a name ("RETURN", "LEFT", "A", "F5", "ACTION", "APP1", a decimal number or 0x hex), or -1.
int  KeyCodeFromName(const char* name);

} // namespace host
