// The stand-in platform as a whole: which back end runs (KABOLTER_HOST=sdl|headless), the device's screen (the
// frame buffer the display writes, shown upright however the game turns its display mode), frame numbers,
// screenshots, recorded message boxes and the process's exit status.
#pragma once
#include <cstdint>

namespace host {

enum class BackendKind { Sdl, Headless };

BackendKind ActiveBackend();                // chosen once from KABOLTER_HOST (sdl by default)
bool        IsHeadless();
void        SelectBackend(BackendKind kind); // before the window exists (tests)

// Idle passes so far (headless: one virtual frame each).
uint64_t    FrameNumber();

// The device's screen: a 16-bit 565 frame buffer of the profile's size, rows of `width` pixels.
uint16_t*   ScreenPixels();
uint32_t    ScreenWidth();
uint32_t    ScreenHeight();
void        MarkScreenChanged();             // the back end shows it at the next chance

// The display mode the game chose (16, 32, 64, 128): the desktop window turns with it so the picture is upright.
void        SetDisplayOrientation(uint32_t displayMode);
uint32_t    DisplayOrientation();
uint32_t    UprightWidth();                  // the screen as the player sees it
uint32_t    UprightHeight();
// An upright picture point to the device-screen point under it, and back.
void        UprightToDevice(int x, int y, int* deviceX, int* deviceY);
void        DeviceToUpright(int x, int y, int* uprightX, int* uprightY);

// The upright picture as a PNG (name ending ".png") or BMP file. False with errno-style failure on stderr.
bool        SaveScreenshot(const char* path);

// Message boxes shown so far (headless records them; sdl too, for the log of a run).
struct RecordedMessageBox {
    const char* caption;
    const char* text;
    uint32_t    type;
    int         answer;
};
uint32_t    RecordedMessageBoxCount();
const RecordedMessageBox* RecordedMessageBoxAt(uint32_t index);
void        QueueMessageBoxAnswer(int answer);   // IDYES, IDNO, IDOK for the next box

// A run that must fail (no display, a scripted check that did not hold): the status the program entry returns.
void        SetExitStatus(int status);
int         ExitStatus();

// Tests: forget the window, queue, screen, script and recorded boxes; the next call starts afresh.
void        ResetHost();

} // namespace host
