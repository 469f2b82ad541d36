// The pages of the Objects tab.
#include "mainwindow/pages/pages.h"

void registerObjectPages() {}
