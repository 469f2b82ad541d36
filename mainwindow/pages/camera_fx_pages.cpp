// The pages of the Camera and Optical FX tabs.
#include "mainwindow/pages/pages.h"

void registerCameraFxPages() {}
