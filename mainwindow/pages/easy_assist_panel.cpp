// The Rovi Zidizo panel.
#include "mainwindow/pages/pages.h"

void registerEasyAssistPanel() {}
