// Scripts of headless runs (KABOLTER_SCRIPT=file): one command a line, '#' starts a comment.
//   frames N            let N idle passes (frames) go by
//   tap X Y             press and release the stylus at a point of the upright picture
//   down X Y / up X Y / move X Y
//   wheel X Y STEPS     turn the mouse wheel (positive: away from the player)
//   key VK              press and release a key: a code (13, 0x86) or a name (RETURN, LEFT, A, F5, ACTION)
//   char C              a character: one character, a "quoted text" (each of its characters) or a code (65)
//   screenshot FILE     the picture as PNG (or BMP for a name ending .bmp)
//   answer yes|no|ok|cancel   the answer of the next message box
//   wait-text "TEXT" [FRAMES] until TEXT is drawn (300 frames by default), else the run fails
//   tap-text "TEXT" [FRAMES]  tap the middle of where TEXT was drawn (waiting for it like wait-text)
//   activate / deactivate / minimise / restore   focus and window changes
//   quit                close the window
#pragma once
#include <string>
#include <vector>

namespace host {

enum class ScriptOp {
    Frames, Tap, Down, Up, Move, Wheel, Key, Char, Screenshot, Answer, WaitText, TapText,
    Activate, Deactivate, Minimise, Restore, Quit
};

struct ScriptCommand {
    ScriptOp    op;
    int         line;
    int         a, b, c;        // numbers: frames, x, y, steps, key code, answer, character code
    std::string text;           // file name, text to find (Latin-1), characters to type
};

// False with "line N: what is wrong" in error; nothing is run from a script that does not parse.
bool ParseScript(const std::string& source, std::vector<ScriptCommand>* out, std::string* error);
bool LoadScriptFile(const char* path, std::vector<ScriptCommand>* out, std::string* error);

} // namespace host
