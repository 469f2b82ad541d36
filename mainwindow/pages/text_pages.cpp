// The pages of the Texts tab.
#include "mainwindow/pages/pages.h"

void registerTextPages() {}
