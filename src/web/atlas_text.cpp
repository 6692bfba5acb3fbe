#include "app/overlay_text.h"

void drawTextAt(const char*, int32_t, int32_t) {}
