// The Effects section shared by the head object, stopover object, stopover text, free object
// and free text pages.
#include "mainwindow/pages/pages.h"

void fillEffectGroup(int32_t, int32_t, const int16_t*, bool) {}
