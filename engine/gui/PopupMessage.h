// PopupMessage: one queued balloon of PopupMessages, its text, anchor, laid-out rectangle and fade-in progress.
#pragma once
#include <cstdint>

#include "engine/core/String.h"

class Surface;

// Style bits; other bits have no effect.
const int32_t PopupOk = 2;          // an OK button
const int32_t PopupYesNo = 4;       // YES and NO buttons
const int32_t PopupClose = 8;       // a close icon

struct PopupMessage {
    Surface*    target = nullptr;   // bounds the layout; not owned
    String      text;
    int32_t     anchorX = -1;       // both -1: centred, no tail
    int32_t     anchorY = -1;
    int32_t     x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int32_t     width = 0;
    int32_t     height = 0;
    int32_t     style = 0;
    float       fade = 0.0f;        // seconds of fade-in done
    float       shown = 0.0f;       // seconds shown
    int32_t     tag = 0;            // owner tag chosen by the caller

    bool        IsCentred() const { return anchorX == -1 && anchorY == -1; }
};
