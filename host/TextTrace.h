// The drawn-text trace: the font code reports every string it draws, with its box in logical screen coordinates.
// Scripts wait for and tap texts by what they say; KABOLTER_TEXT_TRACE=file also writes each report to that file
// (frame number, x, y, width, height, text; tab separated).
#pragma once

namespace host {

void ReportDrawnText(const char* text, int x, int y, int width, int height);

} // namespace host
