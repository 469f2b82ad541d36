// The main window's area, the 3D view's interaction and the held keys, read in one place.
#include "app/view_area.h"

#include "globe/earth.h"
#include "gui/gui_window.h"

int32_t areaWidth() { return mainWindow ? mainWindow->clientWidth : 1024; }
int32_t areaHeight() { return mainWindow ? mainWindow->clientHeight : 720; }

TLV::ViewInteraction* interaction() { return globeScene ? globeScene->getInteraction() : nullptr; }

uint32_t modifierBits() { return mainWindow ? mainWindow->inputBits : 0; }
