// The side panel builder: every call paints the panel, the frames left of it and the band
// below the view anew from the project state, hides every panel group, selects the tab and
// page buttons and runs the builder of the current page; nothing is kept between calls.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>

#include "gui/gui_font.h"
#include "gui/text_names.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/panel_frames.h"
#include "mainwindow/view_services.h"
#include "model/route_slots.h"

char16_t labelText[32] = {};

namespace {

std::map<std::pair<int32_t, int32_t>, SidePanelPageBuilder>& pageBuilders() {
  static std::map<std::pair<int32_t, int32_t>, SidePanelPageBuilder> builders;
  return builders;
}

const uint8_t* panelRgb() { return panelColour(); }

void groupBox(int32_t x, int32_t y, int32_t width, int32_t height) {
  drawOpaqueGroupBox(x, y, width, height);
}

// The navigation box's title at (x, y), up to the first button of its row (the three arrows
// and the four display switches): a longer title is drawn in a smaller size of the font, and
// cut with "..." only when even the smallest is too wide.
void drawNavigationTitle(int32_t x, int32_t y) {
  const char16_t* title = textOf(txt::AidToNavigation);
  int32_t end = belowViewX + belowViewWidth - 8;
  for (int32_t id : {ctl::NorthUp, ctl::CameraPerpendicularButton, ctl::CameraHorizontalButton, ctl::DisplayRoute, ctl::DisplayObjects, ctl::DisplayHead, ctl::DisplayTexts})
    if (const Control* c = controlById(mainControls, id))
      if (c->x > x) end = std::min(end, c->x);
  const int32_t room = end - 6 - x;
  GuiFont& font = fontFitting(captionFont, title, room);
  const std::u16string shown = textFitting(title, font, room);
  std::lock_guard<std::recursive_mutex> hold(font.lock);
  drawText(mainWindow, shown.c_str(), font, x, y + (captionFont.height - font.height) / 2);
}

// The page-button family that the builder shows and hides by tab.
const ControlId pageButtonFamily[] = {ctl::LineSectionPageSelector, ctl::WaypointPageSelector, ctl::LineGlobalPageSelector, ctl::HeadObjectPageSelector, ctl::StopObjectPageSelector, ctl::FreeObjectsPageSelector, ctl::DragDropPageSelector, ctl::StopTextPageSelector, ctl::FreeTextsPageSelector, ctl::TextStylesPageSelector, ctl::ObjectSizesPageSelector,
                                    ctl::LightShadowPageSelector, ctl::OrientationGuidePageSelector, ctl::EffectsPageSelector, ctl::OceanPageSelector, ctl::CloudsPageSelector, ctl::InvertRoutePageSelector, ctl::CopyShiftRoutePageSelector, ctl::CameraPointPageSelector, ctl::CameraGlobalPageSelector, ctl::CameraStartTimeOption, ctl::CameraArrivalTimeOption,
                                    ctl::SunTimeSetButton, ctl::CameraModeCombo, ctl::CameraFollowsCombo, ctl::CameraPerspectiveCombo, ctl::CameraZoomCorrectionKnob, ctl::CameraZoomCorrectionDown, ctl::CameraZoomCorrectionUp, ctl::CameraCalmMovementCombo, ctl::CameraRollMovementSwitch};

struct PageStrip {
  int32_t frames[2][4];
  int32_t frameCount;
  ControlId buttons[6];
  int32_t buttonCount;
  int32_t selectorPages;  // number of valid selector values
  ControlId selected[6];  // button selected by selector value
};

const PageStrip& stripOf(int32_t tab) {
  static const PageStrip route{{{8, 15, 138, 42}}, 1, {ctl::LineSectionPageSelector, ctl::WaypointPageSelector, ctl::LineGlobalPageSelector}, 3, 3, {ctl::WaypointPageSelector, ctl::LineSectionPageSelector, ctl::LineGlobalPageSelector}};
  static const PageStrip objects{{{8, 15, 120, 42}, {146, 15, 48, 42}}, 2,
                                 {ctl::HeadObjectPageSelector, ctl::StopObjectPageSelector, ctl::FreeObjectsPageSelector, ctl::DragDropPageSelector}, 4, 4, {ctl::HeadObjectPageSelector, ctl::StopObjectPageSelector, ctl::FreeObjectsPageSelector, ctl::DragDropPageSelector}};
  static const PageStrip texts{{{8, 15, 138, 42}}, 1, {ctl::StopTextPageSelector, ctl::FreeTextsPageSelector, ctl::TextStylesPageSelector}, 3, 3, {ctl::StopTextPageSelector, ctl::FreeTextsPageSelector, ctl::TextStylesPageSelector}};
  static const PageStrip camera{{{8, 15, 84, 42}, {98, 15, 244, 42}}, 2, {ctl::CameraPointPageSelector, ctl::CameraGlobalPageSelector, ctl::CameraModeCombo}, 3, 2,
                                {ctl::CameraPointPageSelector, ctl::CameraGlobalPageSelector}};
  static const PageStrip optical{{{8, 15, 228, 42}}, 1, {ctl::ObjectSizesPageSelector, ctl::LightShadowPageSelector, ctl::OrientationGuidePageSelector, ctl::EffectsPageSelector, ctl::OceanPageSelector, ctl::CloudsPageSelector}, 6, 6,
                                 {ctl::ObjectSizesPageSelector, ctl::LightShadowPageSelector, ctl::OrientationGuidePageSelector, ctl::EffectsPageSelector, ctl::OceanPageSelector, ctl::CloudsPageSelector}};
  static const PageStrip tools{{{8, 15, 84, 42}}, 1, {ctl::InvertRoutePageSelector, ctl::CopyShiftRoutePageSelector}, 2, 2, {ctl::InvertRoutePageSelector, ctl::CopyShiftRoutePageSelector}};
  switch (tab) {
    case TabRoute: return route;
    case TabObjects: return objects;
    case TabTexts: return texts;
    case TabCamera: return camera;
    case TabOpticalFx: return optical;
    default: return tools;
  }
}

int32_t pageOf(int32_t tab) {
  switch (tab) {
    case TabRoute: return projectSettings.routePage;
    case TabObjects: return projectSettings.objectsPage;
    case TabTexts: return projectSettings.textsPage;
    case TabCamera: return projectSettings.cameraPage;
    case TabOpticalFx: return projectSettings.opticalFxPage;
    default: return projectSettings.toolsPage;
  }
}

void drawPageStrip(int32_t tab) {
  const PageStrip& s = stripOf(tab);
  for (int32_t i = 0; i < s.frameCount; ++i)
    drawOpaquePanel(panelX + s.frames[i][0], panelY + s.frames[i][1], s.frames[i][2],
                    s.frames[i][3]);
  const int32_t page = pageOf(tab);
  if (page >= 0 && page < s.selectorPages) {
    selectOption(mainWindow, mainControls, s.selected[page]);
  } else {
    // A page the tab does not have: no button of the strip is selected.
    for (int32_t i = 0; i < s.selectorPages; ++i) {
      Control* c = controlById(mainControls, s.selected[i]);
      if (c) c->value = 0;
    }
  }
  if (tab == TabCamera) selectComboValue(mainControls, ctl::CameraModeCombo, projectSettings.cameraMode);
  setFontColour(titleFont, uint32_t(captionColour()[0]) << 16 | uint32_t(captionColour()[1]) << 8 |
                               captionColour()[2]);
  for (int32_t id : pageButtonFamily) showControl(mainControls, id, 0);
  for (int32_t i = 0; i < s.buttonCount; ++i) showControl(mainControls, s.buttons[i], 1);
  if (tab == TabRoute) {
    for (int32_t id : {ctl::LineSectionPageSelector, ctl::WaypointPageSelector, ctl::LineGlobalPageSelector}) drawControlImage(mainWindow, mainControls, id);
  } else if (tab == TabCamera) {
    drawControlImage(mainWindow, mainControls, ctl::CameraModeCombo);
  }
}

// Whether the current route has a current waypoint, and whether it is a stopover point.
Waypoint* currentPanelWaypoint() {
  const int32_t slot = projectSettings.currentSlot;
  if (slot < 0 || slot >= kSlotCount) return nullptr;
  const int32_t count = slotPointCount(slot);
  const int32_t index = projectSettings.currentPoint[slot];
  if (count <= 0 || index < 0 || index >= count || index >= kMaxPoints) return nullptr;
  return waypoints[slot][index];
}

bool pageNeedsStopover(int32_t tab, int32_t page) {
  return (tab == TabRoute && page == PageLineSection) ||
         (tab == TabObjects && (page == PageHeadObject || page == PageStopoverObject)) ||
         (tab == TabTexts && page == PageStopoverText);
}

void drawNoticeBox(int32_t boxY, int headline, int line1, int line2) {
  groupBox(panelX + 8, panelY + boxY, panelWidth - 16, 108);
  drawText(mainWindow, textOf(headline), captionFont, panelX + 20, panelY + boxY + 7);
  drawText(mainWindow, textOf(line1), valueFont, panelX + 20, panelY + boxY + 35);
  drawText(mainWindow, textOf(line2), valueFont, panelX + 20, panelY + boxY + 63);
}

void showNoticeButton(ControlId id, int32_t y) {
  moveControl(panelX + 14, panelY + y, id);
  showControl(mainControls, id, 1);
  drawControlImage(mainWindow, mainControls, id);
}

// A page whose own builder is not registered yet: its notice when its item is missing, else
// nothing but the strip.
void buildDefaultPage(int32_t tab, int32_t page) {
  if (tab == TabRoute && page == PageWaypoint) {
    if (!currentPanelWaypoint()) {
      drawNoticeBox(201, txt::InformationForRouteCreation, txt::InOrderToCreateRouteYou, txt::MustFirstSetStartingPoint);
      showNoticeButton(ctl::CreateStartPoint, 281);
    }
    return;
  }
  if (!pageNeedsStopover(tab, page)) return;
  Waypoint* point = currentPanelWaypoint();
  if (!point)
    showNoWaypointNotice();
  else if (point->stopover == 0)
    showSupportingPointNotice();
}

void selectViewHighlight() {
  switch (mainTab) {
    case TabRoute:
    case TabCamera:
    case TabOpticalFx:
    case TabTools:
      selectOption(mainWindow, mainControls, 410 + mainTab);
      clearViewInteraction();
      break;
    case TabObjects:
      selectOption(mainWindow, mainControls, ctl::ObjectsTab);
      if ((projectSettings.objectsPage == PageFreeObjects ||
           projectSettings.objectsPage == PageDragAndDrop) &&
          projectSettings.freeObjectCount > 0 && projectSettings.currentFreeObject >= 0)
        selectCurrentFreeItem(4);
      else
        clearViewInteraction();
      break;
    case TabTexts:
      selectOption(mainWindow, mainControls, ctl::TextsTab);
      if (projectSettings.textsPage == PageFreeTexts && projectSettings.freeTextCount > 0 &&
          projectSettings.currentFreeText >= 0)
        selectCurrentFreeItem(8);
      else
        clearViewInteraction();
      break;
    default:
      break;
  }
}

// Kinds that the control drawing paints (labels and mouse areas are painted by their pages).
bool drawnKind(int32_t kind) {
  return kind != Label && kind != Area && kind != MouseArea && kind != DragArea &&
         kind != HoverArea;
}

void finalStep() {
  refreshViewControls();
  // The lists of a page get their caption images the first time the page is shown.
  buildShownListCaptions(false);
  // Every shown control is painted over a clean background: a control that a step above has
  // already drawn would otherwise blend its soft edges over itself a second time.
  for (int32_t i = 0; i < mainControls->count; ++i)
    if (mainControls->items[i].shown && drawnKind(mainControls->items[i].kind))
      eraseControl(mainWindow, mainControls->items, i);
  drawControls(mainControls);
}

}  // namespace

void registerSidePanelPage(int32_t tab, int32_t page, SidePanelPageBuilder builder) {
  pageBuilders()[{tab, page}] = builder;
}

void drawValueLabel(ControlId label, const char16_t* text) {
  const uint8_t* c = panelRgb();
  drawLabel(mainControls, label, text, valueFont, c[0], c[1], c[2]);
}

void showNoWaypointNotice() {
  drawNoticeBox(61, txt::InformationForRouteCreation, txt::InOrderToCreateRouteYou, txt::MustFirstSetStartingPoint);
  showNoticeButton(ctl::CreateStartPoint, 141);
}

void showSupportingPointNotice() {
  drawNoticeBox(61, txt::InformationOnSupportingPoint, txt::HereFurtherSettingsCanOnlyBe, txt::AdjustedAtStopoverPoint);
  showNoticeButton(ctl::ConvertSupportPoint, 141);
}

void refreshSidePanel() {
  if (!mainWindow || !mainWindow->pixels || !mainControls) return;
  const uint8_t* theme = themeColour;
  // 1-3: the band's background, the frame around the view and the time bar's box.
  fillRect(mainWindow, belowViewX, belowViewY, belowViewWidth, belowViewHeight, theme[0],
           theme[1], theme[2]);
  saveToBackground(belowViewX, belowViewY, belowViewWidth, belowViewHeight);
  drawOpaquePanel(topBarX + 4, viewY - 8, viewAreaWidth - 8, viewHeight + 34);
  {
    const uint8_t* pieces[8];
    box8.clockwise(pieces);
    drawBox(mainWindow, belowViewX + 8, belowViewY - 6, belowViewWidth - 87, 16, 8, 37, 37, 37,
            1, pieces);
  }
  // 4: the panel's background.
  fillRect(mainWindow, panelX, panelY + 11, panelWidth, panelHeight - 11, theme[0], theme[1],
           theme[2]);
  saveToBackground(panelX, panelY + 11, panelWidth, panelHeight - 11);
  // 5: the "Aid to navigation" box with the overview map.
  const bool navigationBox = easyAssistMode == 0 && mainTab != TabCamera &&
                             !(mainTab == TabObjects && projectSettings.objectsPage == PageDragAndDrop);
  if (navigationBox) {
    const uint8_t* c = panelRgb();
    drawNavigationBox(belowViewX + belowViewWidth - 338, belowViewY + 20, c[0], c[1], c[2]);
    drawNavigationTitle(belowViewX + belowViewWidth - 326, belowViewY + 30);
    drawOverviewMap();
  }
  showControl(mainControls, ctl::OverviewMap, navigationBox ? 1 : 0);
  // 6: hide every group (the Rovi Zidizo camera column keeps 321 and 330).
  int32_t keyCount = 0;
  const int32_t* keys = panelGroupKeys(keyCount);
  for (int32_t i = 0; i < keyCount; ++i) {
    if (easyAssistMode != 0 && (keys[i] == 321 || keys[i] == 330)) continue;
    showPanelGroup(keys[i], 0);
  }
  for (int32_t id : {ctl::CameraPointSunSwitch, ctl::PointStopoverSwitch, ctl::PointLineCornerSwitch, ctl::NextPointLineCornerSwitch, ctl::NextPointStopoverSwitch}) showControl(mainControls, id, 0);
  detachTextFields();
  // 7: the Rovi Zidizo panel.
  if (easyAssistMode != 0) {
    for (int32_t id : pageButtonFamily) showControl(mainControls, id, 0);
    showControl(mainControls, ctl::CreateStartPoint, 0);
    showControl(mainControls, ctl::ConvertSupportPoint, 0);
    auto it = pageBuilders().find({-1, 0});
    if (it != pageBuilders().end() && it->second) it->second();
    finalStep();
    return;
  }
  // 8-10: tab button, view highlight, notices' buttons hidden, the page strip.
  selectViewHighlight();
  showControl(mainControls, ctl::CreateStartPoint, 0);
  showControl(mainControls, ctl::ConvertSupportPoint, 0);
  const int32_t tab = (mainTab >= TabRoute && mainTab <= TabTools) ? int32_t(mainTab) : int32_t(TabTools);
  drawPageStrip(tab);
  // 11: the page.
  const int32_t page = pageOf(tab);
  if (page >= 0 && page < stripOf(tab).selectorPages) {
    auto it = pageBuilders().find({tab, page});
    if (it != pageBuilders().end() && it->second)
      it->second();
    else
      buildDefaultPage(tab, page);
  }
  finalStep();
}

namespace {

// The UI text's format as UTF-8 (formats hold only ASCII placeholders; "°" and accented
// words are carried through as UTF-8 and turned back below).
std::string formatOf(int textNumber) {
  std::string out;
  for (const char16_t* p = textOf(textNumber); *p; ++p) {
    char16_t c = *p;
    if (c < 0x80) {
      out.push_back(char(c));
    } else if (c < 0x800) {
      out.push_back(char(0xC0 | (c >> 6)));
      out.push_back(char(0x80 | (c & 0x3F)));
    } else {
      out.push_back(char(0xE0 | (c >> 12)));
      out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(char(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

void storeUtf8Label(const char* text) {
  size_t n = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p && n < 31;) {
    char16_t c;
    if (*p < 0x80) {
      c = *p++;
    } else if ((*p & 0xE0) == 0xC0 && p[1]) {
      c = char16_t(((p[0] & 0x1F) << 6) | (p[1] & 0x3F));
      p += 2;
    } else if ((*p & 0xF0) == 0xE0 && p[1] && p[2]) {
      c = char16_t(((p[0] & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
      p += 3;
    } else {
      c = u'?';
      ++p;
    }
    labelText[n++] = c;
  }
  labelText[n] = 0;
}

}  // namespace

void formatLabelInt(int textNumber, int32_t value) {
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, formatOf(textNumber).c_str(), value);
  storeUtf8Label(buffer);
}

void formatLabelDouble(int textNumber, double value) {
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, formatOf(textNumber).c_str(), value);
  storeUtf8Label(buffer);
}
