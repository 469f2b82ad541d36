// Registers every page builder of the side panel.
#include "mainwindow/mainwindow.h"
#include "mainwindow/pages/pages.h"
#include "model/change_count.h"
#include "model/project_settings.h"

void registerAllSidePanelPages() {
  registerRouteToolsPages();
  registerObjectPages();
  registerTextPages();
  registerCameraFxPages();
  registerEasyAssistPanel();
}

void markPageRepair() {
  projectModified = 1;
  noteProjectChange();
}
