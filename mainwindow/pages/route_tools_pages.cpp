// The pages of the Route and Tools tabs.
#include "mainwindow/pages/pages.h"

void registerRouteToolsPages() {}
