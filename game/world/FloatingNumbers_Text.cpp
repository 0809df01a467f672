// FloatingNumbers: measuring and printing the number texts through the number font.
#include "game/world/FloatingNumbers.h"

#include "engine/graphics/Surface.h"

int FloatingNumbers::TextWidth(const char*) const { return 0; }
int FloatingNumbers::LineHeight() const { return 0; }
void FloatingNumbers::DrawTexts(Surface&, int, int, bool) {}
