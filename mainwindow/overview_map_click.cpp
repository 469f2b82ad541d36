// The overview map's click: the camera flies to the clicked place and the view follows.
#include "globe/editor_view.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/overview_map.h"

void onOverviewMapClick(Control*, int32_t, int32_t, intptr_t x, int32_t y, int32_t controlX,
                        int32_t controlY, int32_t) {
  if (easyAssistMode != 0 || projectSettings.flatMapMode != 0) return;
  double longitude = 0, latitude = 0;
  overviewMapClickTarget(static_cast<int32_t>(x), y, controlX, controlY, longitude, latitude);
  overviewFlyTo(longitude, latitude);
  drawOverviewMap();
  invalidateView();
  refreshView(0);
}
