// Registers every page builder of the side panel.
#include "mainwindow/mainwindow.h"
#include "mainwindow/pages/pages.h"

void registerAllSidePanelPages() {
  registerRouteToolsPages();
  registerObjectPages();
  registerTextPages();
  registerCameraFxPages();
  registerEasyAssistPanel();
}
