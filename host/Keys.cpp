// Key names for scripts.
#include "host/Keys.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace host {

namespace {

// Turns a key name from a script into its code by trying four forms in a fixed order: a single
// letter or digit, F1 to F24, the name table, then a plain number. The first form that fits wins,
// so "5" is the digit key (0x35) and not code 5.
struct KeyName {
    const char* name;
    uint32_t    code;
};

const KeyName s_names[] = {
    {"BACK", VK_BACK}, {"BACKSPACE", VK_BACK}, {"TAB", VK_TAB}, {"RETURN", VK_RETURN}, {"ENTER", VK_RETURN},
    {"SHIFT", VK_SHIFT}, {"CONTROL", VK_CONTROL}, {"ESCAPE", VK_ESCAPE}, {"ESC", VK_ESCAPE},
    {"SPACE", VK_SPACE}, {"PRIOR", VK_PRIOR}, {"PAGEUP", VK_PRIOR}, {"NEXT", VK_NEXT}, {"PAGEDOWN", VK_NEXT},
    {"END", VK_END}, {"HOME", VK_HOME}, {"LEFT", VK_LEFT}, {"UP", VK_UP}, {"RIGHT", VK_RIGHT},
    {"DOWN", VK_DOWN}, {"INSERT", VK_INSERT}, {"DELETE", VK_DELETE},
    {"ACTION", VK_ACTION}, {"START", VK_ACTION}, {"FIRE", VK_ACTION},
    {"APP1", VK_APP1}, {"APP2", VK_APP2}, {"APP3", VK_APP3}, {"APP4", VK_APP4}, {"APP5", VK_APP5},
};

} // namespace

int KeyCodeFromName(const char* name) {
    if (!name || !*name)
        return -1;
    if (name[1] == 0) {
        const char c = name[0];
        if (c >= '0' && c <= '9')
            return c;
        if (c >= 'a' && c <= 'z')
            return c - 'a' + 'A';
        if (c >= 'A' && c <= 'Z')
            return c;
    }
    // The digit test lets "FIRE" go on to the table. "F10" gives 0x70 + 10 - 1 = 0x79; "F25" fits
    // no form and ends as -1.
    if ((name[0] == 'F' || name[0] == 'f') && name[1] >= '1' && name[1] <= '9') {
        char* end = nullptr;
        const long n = strtol(name + 1, &end, 10);
        if (*end == 0 && n >= 1 && n <= 24)
            return (int)(VK_F1 + n - 1);
    }
    for (const KeyName& k : s_names)
        if (strcasecmp(k.name, name) == 0)
            return (int)k.code;
    char* end = nullptr;
    // Base 0 reads "0x1B" as 27 and, with a leading zero, "010" as octal 8. The test of the first
    // character refuses signs and leading spaces, which strtol would accept.
    const long n = strtol(name, &end, 0);
    if (*end == 0 && n >= 0 && n < 512 && name[0] >= '0' && name[0] <= '9')
        return (int)n;
    return -1;
}

} // namespace host
