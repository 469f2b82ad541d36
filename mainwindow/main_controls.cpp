// The main window's control set: every control the main window ever shows is appended to
// mainControls once, hidden, with its kind, size, range and first value; tabs, pages and panel
// modes later only show, hide, move and refill them.
//
// Sections: creation helpers; bars and view area; Route; Objects; Texts; Camera; effect
// groups; Optical FX; Tools; Rovi Zidizo; the whole set in creation order; freeing.

#include <algorithm>
#include <cstdlib>
#include <string>
#include <set>
#include <utility>
#include <vector>

#include "animation/route_timing.h"
#include "catalogues/object_packs.h"
#include "catalogues/pack_objects.h"
#include "gui/text_names.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/overview_map.h"
#include "mainwindow/pages/object_gallery_panel.h"
#include "platform/hook_registry.h"

// Fills mainControls in one pass, page by page, through small helpers that wrap the toolkit's add
// functions. The helpers give a control a provisional place in the side panel, its range and its
// first value; picture faces are drawn right after the control is added, caption faces after the
// last page. These callbacks are read while controls are being created, so they must be set before
// createMainControls runs. Text fields start on buffers of this file and can be returned to them
// by detachTextFields. freeMainControls releases the images the controls hold, but not those in
// the shared skin storage.
MainControlCallbacks mainControlCallbacks = {nullptr, nullptr, nullptr, nullptr};

namespace {

// ---- creation helpers -------------------------------------------------------------------------

// Where a caption text of the panel's first column may start: inside the box frame at 8.
constexpr int32_t captionTextInset = 12;

// Creation places: the side-panel grid (layoutControls places the controls again).
int32_t gx(int32_t x) { return panelX + x; }
// Rows are 28 pixels apart and row 0 starts 85 below the panel's top: with panelY 19, row 2 gives
// 19 + 85 + 56 = 160.
int32_t gy(int32_t row) { return panelY + 85 + 28 * row; }

// The sheet's pictures repeat sixteen symbols; each picture button shows the one that says
// what it does.
enum Symbol : int32_t {
  // The values are indices into the icon sheets (Plus is 0, Star is 15), so the order must stay
  // that of the sheets' pictures.
  Plus, Minus, Cross, Check, Circle, Square, Play, Up, Down, Left, Right, Pin, Globe, Camera,
  Letter, Star
};

// Looks the id up in a short list from front to back. The numbers are control ids, so a renumbered
// button needs its entry changed here as well.
int32_t symbolOf(ControlId id) {
  static const std::pair<ControlId, Symbol> symbols[] = {
      {200, Right},   {202, Star},    {201, Square},  {203, Letter},  {235, Circle},
      {204, Up},      {205, Left},    {206, Minus},   {207, Plus},    {208, Down},
      {209, Right},   {220, Up},      {233, Down},    {234, Right},   {236, Circle},
      {157, Pin},     {390, Pin},     {391, Circle},  {392, Camera},  {393, Square},
      {394, Check},   {395, Plus},    {396, Cross},   {152, Cross},   {7002, Plus},
      {7003, Cross},  {7007, Pin},    {7008, Right},  {7009, Cross},  {3713, Cross},
      {3706, Star},   {3712, Plus},   {3714, Cross},  {953, Plus},    {946, Pin},
      {954, Cross},   {4158, Letter}, {4358, Letter}, {5011, Pin},    {5001, Plus},
      {5002, Cross},  {5007, Pin},    {5008, Right},  {5009, Cross},  {5615, Letter},
      {5301, Left},   {5302, Circle}, {5303, Right},  {5606, Down},   {5607, Right},
      {5608, Up},     {420, Pin},     {419, Right},   {421, Globe},   {422, Star},
      {423, Square},  {424, Globe},   {425, Play},    {426, Letter},  {427, Circle},
      {428, Check},   {442, Camera},  {443, Globe},   {432, Square},  {433, Circle},
      {434, Up},      {435, Star},    {436, Down},    {437, Circle},  {440, Left},
      {441, Plus},    {450, Plus},    {451, Up},      {452, Check},   {453, Down},
      {458, Square},  {460, Play},    {464, Left},    {461, Circle},  {462, Letter},
      {457, Cross}};
  for (const auto& s : symbols)
    if (s.first == id) return s.second;
  // A picture button without an entry still gets a valid picture, the circle, instead of an index
  // outside the sheet.
  return Circle;
}

// 36-wide pictures show symbol n at index n; 28-wide ones symbol n at index n - 7 (mod 16).
const uint8_t* const* icon28Pictures(ControlId id) {
  // The array is static and is overwritten by the next call, so the result has to be used at once,
  // as the build calls below do; two results cannot be kept side by side.
  static const uint8_t* pictures[3];
  // Adding 9 modulo 16 equals subtracting 7 without going negative: Up (7) gives 0, Plus (0) gives
  // 9 and Star (15) gives 8.
  const int n = (symbolOf(id) + 9) % 16;
  for (int k = 0; k < 3; ++k) pictures[k] = icons28[n][k];
  return pictures;
}

// Has its own static array, separate from the 28-wide one, with the same rule: the next call
// replaces the three pointers.
const uint8_t* const* icon36Pictures(ControlId id) {
  static const uint8_t* pictures[3];
  const int n = symbolOf(id);
  for (int k = 0; k < 3; ++k) pictures[k] = toolIcons36[n][k];
  return pictures;
}

// The default width of 115 ends a right-aligned caption just before column 120, where combos,
// toggles and knob groups begin.
void label(ControlId id, int32_t width = 115, int32_t height = 23, uint32_t flags = TextRight) {
  addLabel(mainControls, gx(0), gy(0), width, height, flags, id);
}

void labels(std::initializer_list<ControlId> ids, int32_t width = 115, int32_t height = 23) {
  for (ControlId id : ids) label(id, width, height);
}

// Value labels are narrower than captions, 93 against 115; the label routine is otherwise the
// same, so they are right-aligned too.
void valueLabels(std::initializer_list<ControlId> ids, int32_t height = 23) {
  for (ControlId id : ids) label(id, 93, height);
}

// Each piece is a buffer for 18 by 28 pixels of three bytes, while the button is 24 high. The
// pieces are shared by all step buttons, which is why isSharedImage has to know both arrays.
void stepButton(ControlId id, bool raise, int32_t x, int32_t y) {
  uint8_t(*const pieces)[18 * 28 * 3] = raise ? stepRaise : stepLower;
  // The sheet keeps normal, pressed, hover; a button takes normal, hover, pressed.
  addButton(mainControls, x, y, 18, 24, Fade, id, pieces[0], pieces[2], pieces[1], nullptr);
}

// A knob with its lower and raise step buttons (the value label comes with the page's labels).
void knob(ControlId id, int32_t minimum, int32_t maximum, int32_t value, ControlId lower,
          ControlId raise, int32_t row = 0) {
  // The handler is looked up once, here, and handed to the knob. Without a lookup function, or for
  // a knob the lookup does not know, the knob is created with a null handler.
  KnobCallback handler = mainControlCallbacks.knobHandler ? mainControlCallbacks.knobHandler(id)
                                                          : nullptr;
  // The three parts touch: lower button at 120, knob from 138 to 218, raise button at 218. The
  // strips and the alpha belong to the skin and are shared by all knobs made here.
  addKnob(mainControls, gx(138), gy(row), 80, 24, 0, id, minimum, maximum, value, 8, 0,
          knobStrip, knobStrip, knobPressedStrip, knobAlpha, handler);
  stepButton(lower, false, gx(120), gy(row));
  stepButton(raise, true, gx(218), gy(row));
}

// `value` is the chosen row and `rows` the number of rows to start with; lists that depend on the
// project, such as the object packs, get their real count when they are refilled.
void combo(ControlId id, int32_t width, int32_t rows, int32_t value = 0) {
  const uint8_t* pieces[8];
  comboFrame.clockwise(pieces);
  addCombo(mainControls, gx(120), gy(0), width, 24, Fade, id, value, rows, 1, nullptr, nullptr,
           nullptr, nullptr, pieces, 9, nullptr);
}

// Created with six null images. Its faces depend on the language, so they are built by the caption
// step after the last control has been added.
void captionToggle(ControlId id, int32_t width = 215, int32_t value = 0) {
  uint8_t* none[6] = {};
  addToggle(mainControls, gx(120), gy(0), width, 24, Fade, id, value, none, nullptr);
}

// Points at the skin's check pictures instead of allocating its own, so all check switches show
// the same six buffers and none of them may be freed with a control.
void checkToggle(ControlId id, int32_t value = 0) {
  uint8_t* images[6] = {checkSwitch[0], checkSwitch[1], checkSwitch[2],
                        checkSwitch[3], checkSwitch[4], checkSwitch[5]};
  addToggle(mainControls, gx(14), gy(0), 23, 20, Fade, id, value, images, nullptr);
}

// The null images are filled in by the caption step, as for the caption toggles; until then the
// button has no face to draw.
void captionButton(ControlId id, int32_t width, int32_t height = 24) {
  addButton(mainControls, gx(14), gy(0), width, height, Fade, id, nullptr, nullptr, nullptr,
            nullptr);
}

// Styles: 1 first, 2 inner, 4 last of a row, 8 alone.
void pictureButton(ControlId id, int32_t style, int32_t width = 28, int32_t height = 24) {
  addButton(mainControls, gx(14), gy(0), width, height, Fade, id, nullptr, nullptr, nullptr,
            nullptr);
  // The build finds the button by its id, so the button has to be in the list first. A width of
  // exactly 36 takes the large icon sheet and any other width the small one.
  buildIconButtonImages(mainControls, id, width == 36 ? icon36Pictures(id) : icon28Pictures(id), style);
}

// Three zeroed bytes per pixel, so 28 by 24 takes 2016 bytes. freeMainControls releases these
// buffers with std::free, so they must come from the calloc family and not from new. Returns null
// when memory runs out.
uint8_t* newImage(int32_t width, int32_t height) {
  return static_cast<uint8_t*>(std::calloc(size_t(width) * size_t(height), 3));
}

// A picture toggle or picture option: three buffers of its size, reused for the on state.
void pictureSwitch(ControlKind kind, ControlId id, int32_t x, int32_t y, int32_t width,
                   int32_t height, int32_t style, int32_t value, int32_t index, int32_t groupSize) {
  // Three buffers fill six image places, so the same pointer stands in a control more than once.
  // freeMainControls therefore collects the pointers in a set before it frees them.
  uint8_t* normal = newImage(width, height);
  uint8_t* hover = newImage(width, height);
  uint8_t* pressed = newImage(width, height);
  if (kind == Toggle) {
    // Order: normal, hover and pressed for off, then the same three for on. A toggle that is on
    // rests on its hover picture and still shows the pressed one, because it can be switched off
    // again.
    uint8_t* images[6] = {normal, hover, pressed, hover, hover, pressed};
    addToggle(mainControls, x, y, width, height, Fade, id, value, images, nullptr);
  } else {
    // An option that is on shows the hover picture in all three states, so pressing the chosen
    // option changes nothing on screen.
    uint8_t* images[6] = {normal, hover, pressed, hover, hover, hover};
    addOptionButton(mainControls, x, y, width, height, Fade, id, value, index, groupSize, images,
                    nullptr);
  }
  // Draws into the buffers just handed over, so it follows the add call in both branches.
  buildIconButtonImages(mainControls, id, width == 36 ? icon36Pictures(id) : icon28Pictures(id), style);
}

// Option buttons whose faces come with the captions (section and half-width selectors).
void captionOptions(std::initializer_list<ControlId> ids, int32_t width, int32_t selected) {
  // `selected` counts from 0 in the order of the ids. A value such as -1 matches no index and
  // leaves the whole group off.
  int32_t index = 0;
  const int32_t size = static_cast<int32_t>(ids.size());
  for (ControlId id : ids) {
    uint8_t* none[6] = {};
    // The columns start at 20, 99, 178 and 257 for four options, a step of 79 whatever `width` is;
    // a width other than 79 would leave gaps or overlaps.
    addOptionButton(mainControls, gx(20 + 79 * index), gy(0), width, 24, Fade, id,
                    index == selected ? 1 : 0, index, size, none, nullptr);
    ++index;
  }
}

// The halves are 161 and 160 wide and meet at 175, together 321 from column 14, the width of the
// panel's wide buttons. `selected` is 0 or 1; another value would leave both off.
void halfOptions(ControlId first, ControlId second, int32_t selected) {
  uint8_t* none[6] = {};
  addOptionButton(mainControls, gx(14), gy(0), 161, 24, Fade, first, selected == 0 ? 1 : 0, 0, 2,
                  none, nullptr);
  addOptionButton(mainControls, gx(175), gy(0), 160, 24, Fade, second, selected == 1 ? 1 : 0, 1,
                  2, none, nullptr);
}

// Remembers which buffer a text field was created with, so that the field can be returned to it
// after a page has bound it to a record.
struct OwnTextBuffer {
  ControlId id;
  // Points at one of the static buffers below; it is not owned and must not be freed.
  char16_t* buffer;
  // Counted in char16_t units with the terminator included: the last unit, capacity - 1, is where
  // detachTextFields writes the zero.
  int32_t capacity;
};
// Filled by textField, emptied at the start of createMainControls and read by detachTextFields. An
// entry left from an earlier list would stand twice.
std::vector<OwnTextBuffer> ownTextBuffers;

void textField(ControlId id, int32_t width, int32_t height, char16_t* buffer, int32_t capacity) {
  // Recorded before the field is added, so every field created here can be detached later.
  ownTextBuffers.push_back({id, buffer, capacity});
  const uint8_t* pieces[8];
  box8.clockwise(pieces);
  // Packs the colour with its first byte highest: the bytes 0x10, 0x20, 0x30 become 0x102030.
  const uint32_t fill = uint32_t(listFillColour[0]) << 16 | uint32_t(listFillColour[1]) << 8 |
                        listFillColour[2];
  // Light text on the skin's dark field colour, as in the dialogs' fields.
  addTextField(mainControls, gx(24), gy(0), width, height, TextLeft, id, buffer, capacity,
               &captionFont, 0xE8E8E8, fill, pieces, 8);
}

// The text buffers the main window's fields edit until a page binds them to a record.
char16_t stageNameBuffer[31], freeObjectNameBuffer[31], easyTextBuffer[31];
// Five lines of up to 39 characters and a terminator. The stopover text block and the free text
// block are both created on these same five buffers, so they hold separate texts only while they
// are bound to records.
char16_t textLineBuffers[5][40];

// The alignment images every text block shares: three positions, three states each.
uint8_t* alignmentImages[3][3] = {};

// The three ids must follow one another from `first`. Groups created later reuse the buffers of
// the first one, so pictures drawn for one group appear in all of them; `build` is therefore
// needed for a single group only.
void alignmentGroup(ControlId first, bool build) {
  for (int32_t i = 0; i < 3; ++i) {
    uint8_t** set = alignmentImages[i];
    // Allocates a buffer only where none exists yet. freeMainControls sets the pointers back to
    // null, so a new control set allocates fresh ones.
    for (int k = 0; k < 3; ++k)
      if (!set[k]) set[k] = newImage(28, 24);
    uint8_t* images[6] = {set[0], set[1], set[2], set[1], set[1], set[1]};
    addOptionButton(mainControls, gx(14 + 28 * i), gy(0), 28, 24, Fade, first + i, i == 0 ? 1 : 0,
                    i, 3, images, nullptr);
    if (build) {
      static const int32_t styles[3] = {1, 2, 4};
      buildIconButtonImages(mainControls, first + i, icon28Pictures(first + i), styles[i]);
    }
  }
}

// A stored section outside 0 to 3 becomes -1, which captionOptions takes as no section chosen. A
// damaged project value thus cannot select a wrong option.
int32_t sectionOf(int16_t stored) { return stored >= 0 && stored <= 3 ? stored : -1; }

// ---- bars and view area -------------------------------------------------------------------------

// Creates the controls outside the side panel: the tab row, the top bar, the view area's display
// switches, timeline and scroll bar, the bottom tool bar, the time bar with the overview map, and
// the page selectors of every tab. Their places are set later by the layout; here they get their
// kind, images and starting state from the project.
void createBars() {
  // Tab bar: six tabs, then a group of one.
  const int32_t tab = (mainTab >= 0 && mainTab <= 4) ? mainTab : 5;
  // Null images shared by the tabs below; their faces are captions and come later.
  uint8_t* none[6] = {};
  // The ids run from 410 to 415 and the places from 237 to 787 in steps of 110. A main tab outside
  // 0 to 4 has been mapped to index 5, so one of the six is on in every case.
  for (int32_t i = 0; i < 6; ++i)
    addTab(237 + 110 * i, topBarY, 110, 24, Fade, 410 + i, i == tab ? 1 : 0, i, 6, none, nullptr);
  // A group of its own, with one member that is on from the start. The six tabs and this one are
  // shown in turn, depending on the panel mode, so they do not exclude each other as options.
  addTab(512, topBarY, 110, 24, Fade, ctl::EasyAssistTab, 1, 0, 1, none, nullptr);
  // Top bar.
  for (ControlId id : {ctl::ProjectButton, ctl::MapsButton, ctl::ExportButton})
    addButton(mainControls, 0, topBarY, 110, 24, Fade, id, nullptr, nullptr, nullptr, nullptr);
  // showModeTabs tests the same condition before it shows this button, so the two tests must stay
  // alike; otherwise it would address a control that was not created.
  if (expertModeAvailable())
    addButton(mainControls, 0, topBarY, 110, 24, Fade, ctl::ExpertModeButton, nullptr, nullptr, nullptr, nullptr);

  // View area.
  const int32_t t = belowViewY, r = belowViewX + belowViewWidth;
  // The ids also select the stored switch: id - 200 is the index into displayToggles. Giving these
  // controls other numbers would read other entries.
  const ControlId displays[4] = {ctl::DisplayRoute, ctl::DisplayHead, ctl::DisplayObjects, ctl::DisplayTexts};
  const int32_t displayStyles[4] = {1, 2, 2, 4};
  for (int i = 0; i < 4; ++i)
    pictureSwitch(Toggle, displays[i], r - 123 + 28 * i, t + 22, 28, 24, displayStyles[i],
                  projectSettings.displayToggles[displays[i] - 200] != 0 ? 1 : 0, 0, 1);
  // Any non-zero value in the project counts as on; the control itself gets a clean 0 or 1.
  captionToggle(ctl::CameraViewSwitch, 198, projectSettings.cameraViewOn != 0 ? 1 : 0);
  pictureSwitch(Toggle, ctl::ObjectsTimelineSwitch, 212, t + 156, 28, 24, 8,
                projectSettings.objectsFollowTimeline != 0 ? 1 : 0, 0, 1);
  // Spans the view area less 10 pixels at each side, the same left edge and width as the scroll
  // bar below it, so a scroll position and the strip line up.
  addArea(mainControls, belowViewX + 10, t + 61, viewAreaWidth - 20, 114, 0, ctl::CameraTimeline);
  {
    // Start, middle and end of the thumb, followed by their alpha masks in the same order. They
    // are skin storage, used again by the object strip's scroll bar.
    uint8_t* images[6] = {mainThumbStart, mainThumbMiddle, mainThumbEnd,
                          mainThumbStartAlpha, mainThumbMiddleAlpha, mainThumbEndAlpha};
    addScrollBar(mainControls, belowViewX + 10, t + 179, viewAreaWidth - 20, 10, 0, ctl::CameraTimelineScroll, 0,
                 viewAreaWidth - 20, viewAreaWidth - 20, 12, 3, images,
                 mainControlCallbacks.timelineScroll);
  }
  // Ids 204 to 209 form one joined row: the first and last have rounded ends through styles 1 and
  // 4, the inner ones use style 2.
  const int32_t navStyles[6] = {1, 2, 2, 2, 2, 4};
  for (int32_t i = 0; i < 6; ++i) pictureButton(204 + i, navStyles[i]);
  pictureButton(ctl::NorthUp, 1);
  pictureButton(ctl::CameraPerpendicularButton, 2);
  pictureButton(ctl::CameraHorizontalButton, 4);
  pictureButton(ctl::CameraResetButton, 8);
  knob(ctl::MarkerSizeKnob, 1, 200, projectSettings.routeMarkerSizeEditor, ctl::MarkerSizeDown, ctl::MarkerSizeUp);
  label(ctl::MarkerSizeLabel, 61, 26);
  // The upper bound 4645 is the value zoomKnobPercent shows as 100 percent. The camera page's zoom
  // knob uses the same range, so both bounds must change together with that function.
  knob(ctl::ZoomKnob, 0, 4645, 1000, ctl::ZoomDown, ctl::ZoomUp);
  label(ctl::ZoomLabel, 61, 26);
  pictureButton(ctl::RecalculatePreviewsButton, 8);
  pictureButton(ctl::CameraPointFromPlaceButton, 8);
  pictureButton(ctl::SetCameraSettingsButton, 8);
  pictureButton(ctl::CopyCameraSettingsButton, 1);
  pictureButton(ctl::PasteCameraSettingsButton, 4);
  pictureButton(ctl::NewCameraPointButton, 1);
  pictureButton(ctl::DeleteCameraPointButton, 4);
  captionToggle(ctl::PointStopoverSwitch);
  captionToggle(ctl::PointLineCornerSwitch);
  captionToggle(ctl::NextPointStopoverSwitch);
  captionToggle(ctl::NextPointLineCornerSwitch);
  labels({ctl::PointStopoverCaptionLabel, ctl::PointLineCornerCaptionLabel, ctl::NextPointStopoverCaptionLabel, ctl::NextPointLineCornerCaptionLabel});
  pictureButton(ctl::RouteFromPlace, 8);
  // One row for each of the ten routes, so the row number is the route's slot and the current slot
  // can be passed as the chosen row.
  combo(ctl::RouteCombo, 198, 10, projectSettings.currentSlot);
  pictureButton(ctl::RemoveRoute, 8);

  // Bottom tool bar.
  const ControlId tools[10] = {ctl::NewProject, ctl::OpenProject, ctl::SaveProject, ctl::SaveProjectAs, ctl::SaveMap, ctl::PreviewProject, ctl::UndoButton, ctl::SettingsButton, ctl::HelpButton, ctl::QuitProgram};
  // Runs parallel to the list of tools above: a tool that is inserted or moved needs its style
  // moved with it.
  const int32_t toolStyles[10] = {1, 2, 2, 4, 1, 8, 8, 8, 1, 4};
  // Picture buttons are added without images and get them by id straight afterwards. Button 464 is
  // one pixel lower than the others, and 458 takes the general icon build instead of the tool
  // bar's.
  for (int i = 0; i < 10; ++i) {
    addButton(mainControls, 0, bottomBarY, 36, tools[i] == 464 ? 32 : 33, Fade, tools[i], nullptr,
              nullptr, nullptr, nullptr);
    if (tools[i] == 458)
      buildIconButtonImages(mainControls, ctl::SaveMap, icon36Pictures(458), toolStyles[i]);
    else
      buildToolbarIconImages(tools[i], icon36Pictures(tools[i]), toolStyles[i]);
  }

  // A play position beyond the film (a project loaded before) comes back to its end.
  if (uint32_t(playPosition) > uint32_t(animationLength())) playPosition = animationLength();

  // Time bar, its label, the overview map and the two wide buttons of the navigation box.
  addMouseArea(mainControls, belowViewX + 12, t - 2, belowViewWidth - 95, 8, 0, ctl::TimeBar, onTimeBarDrag,
               onTimeBarPress, onTimeBarRelease);
  addLabel(mainControls, r - 69, t - 4, 50, 16, TextLeft, ctl::PlayTimecodeLabel);
  // Twice as wide as it is high, 330 by 165, the proportion of a map with 360 degrees across and
  // 180 down. Its handler sits in the place where the time bar has its release handler; dragging
  // and pressing do nothing here.
  addMouseArea(mainControls, r - 336, t + 49, 330, 165, 0, ctl::OverviewMap, nullptr, nullptr,
               onOverviewMapClick);
  captionButton(ctl::ConvertSupportPoint, 321);
  captionButton(ctl::CreateStartPoint, 321);

  // Page selectors, one group per tab, and the camera mode list.
  struct Group {
    // Describes one tab's row of page selectors: the ids from left to right and, at the same
    // positions, their button styles.
    std::vector<ControlId> ids;
    // Must have as many entries as `ids`, since both are read with the same index.
    std::vector<int32_t> styles;
    // The page stored in the project, counted from 0 like the ids. A number beyond the row leaves
    // all its selectors off.
    int32_t selected;
  };
  // The order of the ids in a group is the page number, so moving an id changes which page a
  // stored project opens. Style 8 inside a group marks a selector that stands apart from the
  // joined ones but still excludes them.
  const Group groups[6] = {
      {{ctl::WaypointPageSelector, ctl::LineSectionPageSelector, ctl::LineGlobalPageSelector}, {1, 4, 8}, projectSettings.routePage},
      {{ctl::HeadObjectPageSelector, ctl::StopObjectPageSelector, ctl::FreeObjectsPageSelector, ctl::DragDropPageSelector}, {1, 2, 4, 8}, projectSettings.objectsPage},
      {{ctl::StopTextPageSelector, ctl::FreeTextsPageSelector, ctl::TextStylesPageSelector}, {1, 4, 8}, projectSettings.textsPage},
      {{ctl::CameraPointPageSelector, ctl::CameraGlobalPageSelector}, {1, 4}, projectSettings.cameraPage},
      {{ctl::ObjectSizesPageSelector, ctl::LightShadowPageSelector, ctl::OrientationGuidePageSelector, ctl::EffectsPageSelector, ctl::OceanPageSelector, ctl::CloudsPageSelector}, {1, 2, 2, 2, 2, 4}, projectSettings.opticalFxPage},
      {{ctl::InvertRoutePageSelector, ctl::CopyShiftRoutePageSelector}, {1, 4}, static_cast<int32_t>(projectSettings.toolsPage)}};
  // The six rows are created at the same place, 36 pixels per selector from column 14. They can
  // overlap because the controls start hidden and the groups belong to different tabs.
  for (const Group& g : groups) {
    const int32_t size = static_cast<int32_t>(g.ids.size());
    for (int32_t i = 0; i < size; ++i)
      pictureSwitch(OptionButton, g.ids[i], gx(14 + 36 * i), panelY + 20, 36, 33, g.styles[i],
                    i == g.selected ? 1 : 0, i, size);
  }
  combo(ctl::CameraModeCombo, 230, 6, 0);
}

void setBarTooltips() {
  // Pairs a control id with the number of its text, not with the text itself. The text height knob
  // and its two step buttons appear as three entries with one text, because the mouse can rest on
  // any of the three.
  const std::pair<ControlId, int> tips[] = {
      {ctl::DisplayRoute, txt::ChangeCourseOfRoute_741}, {ctl::DisplayHead, txt::ShowHeadObjectYesNo_743}, {ctl::DisplayObjects, txt::ShowObjectYesNo_742}, {ctl::DisplayTexts, txt::ShowTextsYesNo_744}, {ctl::CameraViewSwitch, txt::SwitchBetweenEditorAndCameraView}, {ctl::ObjectsTimelineSwitch, txt::ViewObjects}, {ctl::FirstPointButton, txt::GoToStartingPointOfRoute},
      {ctl::StageStartButton, txt::ChangeToStartingPointOfStage}, {ctl::PreviousPointButton, txt::GoToPreviousSupportingPoint_755}, {ctl::NextPointButton, txt::GoToNextSupportingPoint_756}, {ctl::StageEndButton, txt::GoToEndOfStage}, {ctl::LastPointButton, txt::GoToEndPointOfRoute}, {ctl::NorthUp, txt::AlignMapToNorth}, {ctl::CameraPerpendicularButton, txt::CameraPerpendicularAdjustment},
      {ctl::CameraHorizontalButton, txt::CameraHorizontalAdjustment}, {ctl::CameraResetButton, txt::ResettingCamera}, {ctl::RecalculatePreviewsButton, txt::RecalculationOfPreviewImages}, {ctl::CameraPointFromPlaceButton, txt::SetPositionFromGPSDatabase}, {ctl::SetCameraSettingsButton, txt::SetCameraSettings}, {ctl::CopyCameraSettingsButton, txt::CopyCameraSettings}, {ctl::PasteCameraSettingsButton, txt::PasteCameraSettings},
      {ctl::NewCameraPointButton, txt::SetNewCameraPoint}, {ctl::DeleteCameraPointButton, txt::DeleteCurrentCameraPoint}, {ctl::PointStopoverSwitch, txt::ConvertStopoverPointToSupportingPoint}, {ctl::PointLineCornerSwitch, txt::AngularAlignment}, {ctl::NextPointStopoverSwitch, txt::SetNextWaypointAsBasePoint}, {ctl::NextPointLineCornerSwitch, txt::SetNextWaypointWithAngularLine}, {ctl::RouteFromPlace, txt::SetPositionFromGPSDatabase},
      {ctl::RemoveRoute, txt::RemoveCurrentItineray}, {ctl::NewProject, txt::CreateNewProject_767}, {ctl::OpenProject, txt::LoadExistingProject}, {ctl::SaveProject, txt::SaveCurrentProject}, {ctl::SaveProjectAs, txt::SaveCurrentProjectWithFileRequester}, {ctl::SaveMap, txt::SaveCurrentMap}, {ctl::PreviewProject, txt::ShowPreviewOfCurrentProject},
      {ctl::UndoButton, txt::Undo}, {ctl::SettingsButton, txt::OpenMainSettings}, {ctl::HelpButton, txt::OpenHelpFile}, {ctl::QuitProgram, txt::ProgramExit}, {ctl::WaypointPageSelector, txt::VisualSettingsForItineraries}, {ctl::LineSectionPageSelector, txt::ItinerarySettingsForStopOverPoint}, {ctl::LineGlobalPageSelector, txt::GlobalSettingsForItineraries},
      {ctl::HeadObjectPageSelector, txt::HeadObjectSettings_786}, {ctl::StopObjectPageSelector, txt::ObjectOnStopoverPoint}, {ctl::FreeObjectsPageSelector, txt::FreeObjectsSettings}, {ctl::DragDropPageSelector, txt::DragDropFunctionForFree3D}, {ctl::StopTextPageSelector, txt::TextAtStopoverPoint_788}, {ctl::FreeTextsPageSelector, txt::FreeTextSettings}, {ctl::TextStylesPageSelector, txt::TextSettings},
      {ctl::CameraPointPageSelector, txt::CameaSettingsForCurrentPoint}, {ctl::CameraGlobalPageSelector, txt::GlobalSettingsForCamera}, {ctl::ObjectSizesPageSelector, txt::GlobalSizeSettingForObjects}, {ctl::LightShadowPageSelector, txt::LightAndShadowSettings}, {ctl::OrientationGuidePageSelector, txt::SettingsForOrientationGuide_794}, {ctl::EffectsPageSelector, txt::SettingsForParticleAndLensFlare}, {ctl::OceanPageSelector, txt::SettingsForOcean},
      {ctl::CloudsPageSelector, txt::SettingsForClouds_797}, {ctl::InvertRoutePageSelector, txt::ToolToInvertRouteCourse}, {ctl::CopyShiftRoutePageSelector, txt::ToolToCopyOrShiftRoute}, {ctl::AddStageButton, txt::AddNewStage}, {ctl::DeleteStageButton, txt::DeleteStage}, {ctl::WaypointFromPlaceButton, txt::CreateWaypointOnGPSCoOrdinates}, {ctl::WaypointToPlaceButton, txt::ShiftWaypointWithGPSDatabase},
      {ctl::DeleteWaypointButton, txt::DeleteWaypoint}, {ctl::GpsImportButton, txt::CreateRouteFromGPSTrack}, {ctl::FreeObjectAddButton, txt::SelectNewObject}, {ctl::FreeObjectChangeButton, txt::ChangeCurrentObject}, {ctl::FreeObjectDeleteButton, txt::DeleteCurrentObject}, {ctl::DragDropInsertButton, txt::InsertAllObjectsFromList}, {ctl::DragDropNewObjectButton, txt::InsertNewObject_834},
      {ctl::DragDropDeleteObjectButton, txt::DeleteSelectedObject}, {ctl::NewFreeTextButton, txt::SelectNewTextObject}, {ctl::FreeTextFromPlaceButton, txt::SelectNewTextObjectFromGPS}, {ctl::DeleteFreeTextButton, txt::DeleteCurrentTextObject}, {ctl::EasyGpsImportButton, txt::CreateRouteFromGPSTrack}, {ctl::EasyAddStageButton, txt::AddNewStage}, {ctl::EasyDeleteStageButton, txt::DeleteStage},
      {ctl::EasyWaypointFromPlaceButton, txt::AddNewWaypointUsingGPSDatabase}, {ctl::EasyWaypointToPlaceButton, txt::MoveWaypointUsingGPSDatabase}, {ctl::EasyDeleteWaypointButton, txt::DeleteWaypoint}, {ctl::EasyTextHeightKnob, txt::AdjustHeightPositionOfText}, {ctl::EasyTextHeightUp, txt::AdjustHeightPositionOfText}, {ctl::EasyTextHeightDown, txt::AdjustHeightPositionOfText},
      {ctl::EasyTextOrientationOption1, txt::TextIsDisplayedFlatOnFloor}, {ctl::EasyTextOrientationOption2, txt::TextIsDirectedToCameraVia2Axes}, {ctl::EasyTextOrientationOption3, txt::TextIsDirectedToCameraVia3Axes}};
  // Runs after the controls have been created, so each id in the table already has its control.
  for (const auto& tip : tips) setTooltip(tip.first, tip.second);
}

// ---- Route ------------------------------------------------------------------------------------

void createWaypointPage() {
  // The list allows for 200 stages from the start; the stage names are filled in when the page is
  // shown.
  combo(ctl::StageCombo, 157, 200);
  pictureButton(ctl::AddStageButton, 1);
  pictureButton(ctl::DeleteStageButton, 4);
  // Room for 30 characters and the terminator.
  textField(ctl::StageNameField, 207, 14, stageNameBuffer, 31);
  // The last argument is the creation row: this knob starts in row 2, the ones below in rows 5, 7
  // and 8. Knobs without it start in row 0, and the layout moves them all the same.
  knob(ctl::StageTimeKnob, 12, 60000, 250, ctl::StageTimeDown, ctl::StageTimeUp, 2);
  pictureButton(ctl::WaypointFromPlaceButton, 1);
  pictureButton(ctl::WaypointToPlaceButton, 2);
  pictureButton(ctl::DeleteWaypointButton, 4);
  captionButton(ctl::GpsImportButton, 215);
  knob(ctl::WaypointPauseKnob, 0, 15000, 10, ctl::WaypointPauseDown, ctl::WaypointPauseUp, 5);
  // Acceleration and braking share the range 0 to 100 and the start of 25, the same as the camera
  // page's pair of knobs.
  knob(ctl::AccelerationDistanceKnob, 0, 100, 25, ctl::AccelerationDistanceDown, ctl::AccelerationDistanceUp, 7);
  knob(ctl::BrakingDistanceKnob, 0, 100, 25, ctl::BrakingDistanceDown, ctl::BrakingDistanceUp, 8);
  labels({ctl::StageCaptionLabel, ctl::StageNameCaptionLabel, ctl::StageTimeCaptionLabel});
  valueLabels({ctl::StageTimeValueLabel});
  labels({ctl::WaypointPauseCaptionLabel, ctl::AccelerationDistanceCaptionLabel, ctl::BrakingDistanceCaptionLabel});
  valueLabels({ctl::WaypointPauseValueLabel, ctl::AccelerationDistanceValueLabel, ctl::BrakingDistanceValueLabel});
}

// Creates the controls for the current line style: look, colours, form, size and body. The two
// bodies of a style, tube and line objects, share the width and height knobs; setBodyDimension
// decides which group a value goes to.
void createLineSectionPage() {
  combo(ctl::LineLookCombo, 215, 3);
  combo(ctl::LinePatternCombo, 215, 5);
  knob(ctl::LineObjectDistanceKnob, 1, 1000, 250, ctl::LineObjectDistanceDown, ctl::LineObjectDistanceUp);
  captionButton(ctl::LineColor1Button, 215);
  captionButton(ctl::LineColor2Button, 215);
  combo(ctl::LineFormCombo, 215, 3);
  combo(ctl::LineShapeCombo, 215, 36);
  // The picture rows have to match the combo's 36 rows, so the number appears in both calls and
  // must be changed in both.
  buildIconComboImages(ctl::LineShapeCombo, lineShapes, 36);
  // The value counts tenths of a percent: the start of 15 is shown as 1.50 and the maximum of
  // 10000 as 1000.00.
  knob(ctl::LineSizeKnob, 1, 10000, 15, ctl::LineSizeDown, ctl::LineSizeUp);
  {
    uint8_t* none[6] = {};
    // Expert mode is option 0 but stands on the right, while option 1 on the left is on at the
    // start. Index and place run in opposite directions here, so the order of the calls must not
    // be taken for the order on screen.
    addOptionButton(mainControls, gx(175), panelY + 61, 160, 24, Fade, ctl::LineExpertModeOption, 0, 0, 2, none, nullptr);
    addOptionButton(mainControls, gx(14), panelY + 61, 161, 24, Fade, ctl::LineSmartModeOption, 1, 1, 2, none, nullptr);
    // Selects which of the two line objects the body controls edit; the first one is on at the
    // start.
    addOptionButton(mainControls, gx(20), panelY + 143, 73, 26, Fade, ctl::LineObject1Option, 1, 0, 2, none, nullptr);
    addOptionButton(mainControls, gx(93), panelY + 143, 73, 26, Fade, ctl::LineObject2Option, 0, 1, 2, none, nullptr);
  }
  combo(ctl::LineBodyProfileCombo, 215, 5);
  combo(ctl::LineObjectCombo, 215, 22);
  combo(ctl::LineBodyTextureCombo, 215, 33);
  combo(ctl::LineBodyShineCombo, 215, 3);
  // The width may reach 40000, four times the height's limit, and no longer fits a signed 16-bit
  // field as a positive number. Code that reads the stored width has to go through uint16_t.
  knob(ctl::LineBodyWidthKnob, 1, 40000, 5000, ctl::LineBodyWidthDown, ctl::LineBodyWidthUp);
  knob(ctl::LineBodyHeightKnob, 1, 10000, 100, ctl::LineBodyHeightDown, ctl::LineBodyHeightUp);
  labels({ctl::RouteLineCaptionLabel, ctl::LineShapeCaptionLabel, ctl::LineSetupCaptionLabel, ctl::LineBodyCaptionLabel, ctl::LineBodyExtraCaptionLabel, ctl::LineSizeCaptionLabel, ctl::LineBodyTextureCaptionLabel, ctl::LineBodyShineCaptionLabel, ctl::LineBodyWidthCaptionLabel, ctl::LineBodyHeightCaptionLabel, ctl::LineStyleCaptionLabel, ctl::LineObjectDistanceCaptionLabel, ctl::LineColor1CaptionLabel, ctl::LineColor2CaptionLabel});
  valueLabels({ctl::LineObjectDistanceValueLabel, ctl::LineSizeValueLabel, ctl::LineBodyWidthValueLabel, ctl::LineBodyHeightValueLabel});
}

// Creates the settings that hold for the lines as a whole: calculation, progression, static width,
// fade-off and course. The fade-off length is the one knob, so there is one value label.
void createLineGlobalPage() {
  combo(ctl::LineCalculationCombo, 215, 2);
  captionToggle(ctl::LineProgressionSwitch);
  captionToggle(ctl::LineStaticWidthSwitch);
  combo(ctl::LineFadeOffCombo, 215, 3);
  knob(ctl::LineFadeOffLengthKnob, 1, 100, 20, ctl::LineFadeOffLengthDown, ctl::LineFadeOffLengthUp);
  captionToggle(ctl::LineCourseSwitch);
  captionButton(ctl::ProgressionColorButton, 215);
  labels({ctl::LineCalculationCaptionLabel, ctl::LineProgressionCaptionLabel, ctl::LineStaticWidthCaptionLabel, ctl::LineFadeOffCaptionLabel, ctl::LineFadeOffLengthCaptionLabel, ctl::LineCourseCaptionLabel, ctl::ProgressionColorCaptionLabel});
  valueLabels({ctl::LineFadeOffLengthValueLabel});
}

// ---- Objects ------------------------------------------------------------------------------

// Appends one item to choiceListBuffer, cut to 255 characters and to the buffer; a "|" inside
// a pack's name would split it into two rows, so it is shown as "/".
void appendChoice(int32_t& length, const std::u16string& item, bool first) {
  // The separator is written before every item except the first, so the list has no empty row at
  // either end. Each write leaves the last place of the buffer free for the terminator.
  if (!first && length < choiceListBufferSize - 1) choiceListBuffer[length++] = u'|';
  // The limit is per item; a longer title is cut, and the rows that follow it still fit as long as
  // the buffer has room.
  const size_t n = std::min<size_t>(item.size(), 255);
  for (size_t i = 0; i < n && length < choiceListBufferSize - 1; ++i)
    choiceListBuffer[length++] = item[i] == u'|' ? u'/' : item[i];
  // Ends the string after every item, so the buffer can be read at any point; `length` stays at
  // most one below the buffer's size.
  choiceListBuffer[length] = 0;
}

// The object-pack chooser: the packs' titles and the favourites and last-used lists, sorted,
// with a table from shown row to pack index (objectPackCount: favourites, + 1: last used).
void buildPackChooser() {
  // Written into the shared choiceListBuffer, so the list must be sorted and drawn before another
  // list is built there.
  int32_t length = 0;
  choiceListBuffer[0] = 0;
  // Limits the count to the array's capacity, so a count that is negative or too large cannot make
  // the loop read past objectPacks.
  const int32_t packs = std::clamp(objectPackCount, 0, int32_t(objectPackCapacity));
  for (int32_t i = 0; i < packs; ++i)
    appendChoice(length, packLocaleText(objectPacks[i], objectPacks[i].titleIndex), i == 0);
  // UI text 506 starts with its own separator: "|• Favorite|• Last used".
  const char16_t* lists = textOf(txt::FavoriteList);
  // Without packs there is nothing in front of the separator, and keeping it would put an empty
  // row at the top of the list.
  if (packs == 0 && lists[0] == u'|') ++lists;
  // Copied as it stands, not through appendChoice, because the separators inside this text have to
  // stay separators to give two rows.
  for (; *lists && length < choiceListBufferSize - 1; ++lists) choiceListBuffer[length++] = *lists;
  choiceListBuffer[length] = 0;
  // The two extra rows are the favourites and the last-used list. With 5 packs there are 7 rows;
  // table entry 5 means favourites and 6 last used, wherever sorting has put them.
  const int32_t rows = packs + 2;
  int32_t* table = sortChoiceList(rows, 0);
  // Without a table the shown rows could not be traced back to packs, so the combo keeps what it
  // had.
  if (!table) return;
  // Hands over the current pack, the row count and the table. The table then belongs to the
  // combo's control, and freeMainControls releases it as the control's valueTable.
  resetCombo(mainControls, -1, -1, -1, -1, -1, ctl::DragDropObjectPackCombo, currentPackIndex, rows, -1,
             keepSetting<uint8_t>(), keepSetting<uint8_t>(), keepSetting<uint8_t>(),
             keepSetting<uint8_t>(), keepSetting<const uint8_t* const>(), -1, table);
  // Drawn last, from the sorted list and with the same row count, so that pictures and table agree
  // row by row.
  buildComboImages(mainControls, ctl::DragDropObjectPackCombo, choiceListBuffer, rows);
}

// A fade section: fade-in combo and knob, fade-out combo and knob, optionally a stop knob.
void fadeControls(ControlId fadeIn, ControlId fadeInKnob, ControlId fadeOut, ControlId fadeOutKnob,
                  ControlId stopKnob, int32_t stopMaximum) {
  // The step buttons are found by number: the id after the knob's lowers it and the one after that
  // raises it. A knob 100 needs 101 and 102 as its buttons, so this helper fits only id groups
  // laid out that way.
  combo(fadeIn, 215, 4);
  knob(fadeInKnob, 0, 300, 30, fadeInKnob + 1, fadeInKnob + 2);
  combo(fadeOut, 215, 4);
  knob(fadeOutKnob, 0, 300, 30, fadeOutKnob + 1, fadeOutKnob + 2);
  // A stop knob of 0 means that the section has none, and `stopMaximum` is then ignored.
  if (stopKnob) knob(stopKnob, 0, stopMaximum, 50, stopKnob + 1, stopKnob + 2);
}

// Creates the object page of a stopover: kind and size on top, then the position, view and fade
// sections. The effects section comes from effectGroup, which createMainControls calls right after
// this.
void createStopoverObjectPage() {
  combo(ctl::StopObjectKindCombo, 215, 3);
  captionButton(ctl::StopObjectSelectButton, 215);
  captionToggle(ctl::StopObjectAnimationSwitch);
  captionToggle(ctl::StopObjectSizeStaticSwitch);
  knob(ctl::StopObjectSizeKnob, 1, 1000, 10, ctl::StopObjectSizeDown, ctl::StopObjectSizeUp);
  // Four options for four sections; the one stored in the project is on, or none when the stored
  // number is out of range.
  captionOptions({ctl::StopObjectPositionOption, ctl::StopObjectViewOption, ctl::StopObjectFadeOption, ctl::StopObjectEffectsOption}, 79, sectionOf(projectSettings.stopoverObjectSection));
  // The angle around the waypoint runs over 0 to 359, a full circle without its end repeated,
  // while the object's own three rotations below run from -180 to 180.
  knob(ctl::StopObjectRotationAroundPointKnob, 0, 359, 0, ctl::StopObjectRotationAroundPointDown, ctl::StopObjectRotationAroundPointUp);
  knob(ctl::StopObjectDistanceKnob, 0, 10000, 0, ctl::StopObjectDistanceDown, ctl::StopObjectDistanceUp);
  knob(ctl::StopObjectAltitudeKnob, 0, 10000, 0, ctl::StopObjectAltitudeDown, ctl::StopObjectAltitudeUp);
  combo(ctl::StopObjectOrientationCombo, 215, 3);
  knob(ctl::StopObjectRotationXKnob, -180, 180, 0, ctl::StopObjectRotationXDown, ctl::StopObjectRotationXUp);
  knob(ctl::StopObjectRotationYKnob, -180, 180, 0, ctl::StopObjectRotationYDown, ctl::StopObjectRotationYUp);
  knob(ctl::StopObjectRotationZKnob, -180, 180, 0, ctl::StopObjectRotationZDown, ctl::StopObjectRotationZUp);
  labels({ctl::StopObjectKindCaptionLabel, ctl::StopObjectAnimationCaptionLabel, ctl::StopObjectSizeStaticCaptionLabel, ctl::StopObjectSizeCaptionLabel, ctl::StopObjectRotationAroundPointCaptionLabel, ctl::StopObjectDistanceCaptionLabel, ctl::StopObjectAltitudeCaptionLabel, ctl::StopObjectOrientationCaptionLabel, ctl::StopObjectRotationXCaptionLabel, ctl::StopObjectRotationYCaptionLabel, ctl::StopObjectRotationZCaptionLabel});
  valueLabels({ctl::StopObjectSizeValueLabel, ctl::StopObjectRotationAroundPointValueLabel, ctl::StopObjectDistanceValueLabel, ctl::StopObjectAltitudeValueLabel, ctl::StopObjectRotationXValueLabel, ctl::StopObjectRotationYValueLabel, ctl::StopObjectRotationZValueLabel});
  // The stop time may go up to 15000 here, as for stopover texts; free objects and free texts end
  // at 300.
  fadeControls(ctl::StopObjectFadeInCombo, ctl::StopObjectFadeInTimeKnob, ctl::StopObjectFadeOutCombo, ctl::StopObjectFadeOutTimeKnob, ctl::StopObjectStopTimeKnob, 15000);
  labels({ctl::StopObjectFadeInCaptionLabel, ctl::StopObjectFadeInTimeCaptionLabel, ctl::StopObjectFadeOutCaptionLabel, ctl::StopObjectFadeOutTimeCaptionLabel, ctl::StopObjectStopTimeCaptionLabel});
  valueLabels({ctl::StopObjectFadeInTimeValueLabel, ctl::StopObjectFadeOutTimeValueLabel, ctl::StopObjectStopTimeValueLabel});
}

// Builds the same sections as the stopover object page and adds what a moving object needs:
// automatic direction, calm movement, motion mode and flight altitude.
void createHeadObjectPage() {
  combo(ctl::HeadObjectKindCombo, 215, 5);
  captionButton(ctl::HeadObjectSelectButton, 215);
  captionToggle(ctl::HeadObjectAutomaticDirectionSwitch);
  combo(ctl::HeadObjectCalmMovementCombo, 215, 4);
  combo(ctl::HeadObjectMotionModeCombo, 215, 3);
  knob(ctl::HeadObjectFlightAltitudeKnob, 1, 1000, 100, ctl::HeadObjectFlightAltitudeDown, ctl::HeadObjectFlightAltitudeUp);
  captionToggle(ctl::HeadObjectStopAtStopoverSwitch);
  captionToggle(ctl::HeadObjectSizeStaticSwitch);
  knob(ctl::HeadObjectSizeKnob, 1, 1000, 10, ctl::HeadObjectSizeDown, ctl::HeadObjectSizeUp);
  captionOptions({ctl::HeadObjectPositionOption, ctl::HeadObjectViewOption, ctl::HeadObjectFadeOption, ctl::HeadObjectEffectsOption}, 79, sectionOf(projectSettings.headObjectSection));
  knob(ctl::HeadObjectRotationAroundPointKnob, 0, 359, 10, ctl::HeadObjectRotationAroundPointDown, ctl::HeadObjectRotationAroundPointUp);
  knob(ctl::HeadObjectDistanceKnob, 0, 10000, 10, ctl::HeadObjectDistanceDown, ctl::HeadObjectDistanceUp);
  knob(ctl::HeadObjectAltitudeKnob, 0, 10000, 0, ctl::HeadObjectAltitudeDown, ctl::HeadObjectAltitudeUp);
  combo(ctl::HeadObjectOrientationCombo, 215, 3);
  // These rotations run to 1800 either way, ten times the stopover object's 180, so a value or
  // range copied between the two pages would have to be scaled.
  knob(ctl::HeadObjectRotationXKnob, -1800, 1800, 10, ctl::HeadObjectRotationXDown, ctl::HeadObjectRotationXUp);
  knob(ctl::HeadObjectRotationYKnob, -1800, 1800, 10, ctl::HeadObjectRotationYDown, ctl::HeadObjectRotationYUp);
  knob(ctl::HeadObjectRotationZKnob, -1800, 1800, 10, ctl::HeadObjectRotationZDown, ctl::HeadObjectRotationZUp);
  labels({ctl::HeadObjectKindCaptionLabel, ctl::HeadObjectMotionModeCaptionLabel, ctl::HeadObjectFlightAltitudeCaptionLabel, ctl::HeadObjectAnimationCaptionLabel, ctl::HeadObjectSizeStaticCaptionLabel, ctl::HeadObjectSizeCaptionLabel, ctl::HeadObjectRotationAroundPointCaptionLabel, ctl::HeadObjectDistanceCaptionLabel, ctl::HeadObjectAltitudeCaptionLabel, ctl::HeadObjectOrientationCaptionLabel, ctl::HeadObjectRotationXCaptionLabel, ctl::HeadObjectRotationYCaptionLabel, ctl::HeadObjectRotationZCaptionLabel});
  valueLabels({ctl::HeadObjectFlightAltitudeValueLabel, ctl::HeadObjectSizeValueLabel, ctl::HeadObjectRotationAroundPointValueLabel, ctl::HeadObjectDistanceValueLabel, ctl::HeadObjectAltitudeValueLabel, ctl::HeadObjectRotationXValueLabel, ctl::HeadObjectRotationYValueLabel, ctl::HeadObjectRotationZValueLabel});
  // The two zeros leave out the stop knob, so this page also has no stop labels.
  fadeControls(ctl::HeadObjectDepartureFadeCombo, ctl::HeadObjectFadeInTimeKnob, ctl::HeadObjectArrivalFadeCombo, ctl::HeadObjectFadeOutTimeKnob, 0, 0);
  labels({ctl::HeadObjectFadeInCaptionLabel, ctl::HeadObjectFadeInTimeCaptionLabel, ctl::HeadObjectFadeOutCaptionLabel, ctl::HeadObjectFadeOutTimeCaptionLabel});
  valueLabels({ctl::HeadObjectFadeInTimeValueLabel, ctl::HeadObjectFadeOutTimeValueLabel});
}

// Creates the list of free objects with its name field, buttons and position controls. The fade
// and effect sections of the page are added after the drag-and-drop page, by createFreeObjectFade
// and effectGroup.
void createFreeObjectsPage() {
  combo(ctl::FreeObjectKindCombo, 215, 4);
  // Starts with a single row because the number of free objects depends on the project.
  combo(ctl::CurrentFreeObjectCombo, 187, 1);
  textField(ctl::FreeObjectNameField, 207, 14, freeObjectNameBuffer, 31);
  captionButton(ctl::FreeObjectAddButton, 215);
  captionButton(ctl::FreeObjectChangeButton, 215);
  captionButton(ctl::FreeObjectDeleteButton, 215);
  captionToggle(ctl::FreeObjectAnimationSwitch);
  captionToggle(ctl::FreeObjectSizeStaticSwitch);
  knob(ctl::FreeObjectSizeKnob, 1, 1000, 10, ctl::FreeObjectSizeDown, ctl::FreeObjectSizeUp);
  captionButton(ctl::FreeObjectSetCameraButton, 103);
  captionButton(ctl::FreeObjectShowCameraButton, 103);
  captionButton(ctl::FreeObjectDeleteCameraButton, 103);
  captionOptions({ctl::FreeObjectPositionOption, ctl::FreeObjectViewOption, ctl::FreeObjectFadeOption, ctl::FreeObjectEffectsOption}, 79, sectionOf(projectSettings.freeObjectSection));
  // Longitude runs to 10800 either way and latitude to 5400. Spread over 180 and 90 degrees, both
  // give 60 steps to the degree, and the free text and camera pages use the same ranges.
  knob(ctl::FreeObjectLongitudeKnob, -10800, 10800, 0, ctl::FreeObjectLongitudeDown, ctl::FreeObjectLongitudeUp);
  knob(ctl::FreeObjectLatitudeKnob, -5400, 5400, 0, ctl::FreeObjectLatitudeDown, ctl::FreeObjectLatitudeUp);
  knob(ctl::FreeObjectAltitudeKnob, 0, 10000, 0, ctl::FreeObjectAltitudeDown, ctl::FreeObjectAltitudeUp);
  combo(ctl::FreeObjectOrientationCombo, 215, 3);
  knob(ctl::FreeObjectRotationXKnob, -180, 180, 0, ctl::FreeObjectRotationXDown, ctl::FreeObjectRotationXUp);
  knob(ctl::FreeObjectRotationYKnob, -180, 180, 0, ctl::FreeObjectRotationYDown, ctl::FreeObjectRotationYUp);
  knob(ctl::FreeObjectRotationZKnob, -180, 180, 0, ctl::FreeObjectRotationZDown, ctl::FreeObjectRotationZUp);
  labels({ctl::FreeObjectNewCaptionLabel, ctl::FreeObjectListCaptionLabel, ctl::FreeObjectNameCaptionLabel, ctl::FreeObjectAnimationCaptionLabel, ctl::FreeObjectSizeStaticCaptionLabel, ctl::FreeObjectSizeCaptionLabel, ctl::FreeObjectLongitudeCaptionLabel, ctl::FreeObjectLatitudeCaptionLabel, ctl::FreeObjectAltitudeCaptionLabel, ctl::FreeObjectOrientationCaptionLabel, ctl::FreeObjectRotationXCaptionLabel, ctl::FreeObjectRotationYCaptionLabel, ctl::FreeObjectRotationZCaptionLabel});
  valueLabels({ctl::FreeObjectSizeValueLabel, ctl::FreeObjectLongitudeValueLabel, ctl::FreeObjectLatitudeValueLabel, ctl::FreeObjectAltitudeValueLabel, ctl::FreeObjectRotationXValueLabel, ctl::FreeObjectRotationYValueLabel, ctl::FreeObjectRotationZValueLabel});
}

// Creates the object chooser: appearance and colour, the pack and category lists, the switches and
// the scrolling gallery of objects under the view.
void createDragAndDropPage() {
  pictureButton(ctl::DeleteDroppedObjectButton, 8);
  combo(ctl::DragDropAppearanceCombo, 215, 4);
  captionButton(ctl::DragDropColorButton, 215);
  captionToggle(ctl::DragDropLinkSwitch);
  // Two rows to begin with; buildPackChooser replaces them by the packs plus the favourites and
  // last-used rows at the end of the creation.
  combo(ctl::DragDropObjectPackCombo, 212, 2);
  combo(ctl::DragDropCategoryCombo, 212, 2);
  pictureButton(ctl::DragDropInsertButton, 1);
  pictureButton(ctl::DragDropNewObjectButton, 1);
  pictureButton(ctl::DragDropDeleteObjectButton, 4);
  captionToggle(ctl::DragDropLastUsedSwitch, 164);
  captionToggle(ctl::DragDropFavoriteSwitch, 164);
  {
    // The same thumb pictures as the camera strip's scroll bar. Both bars point at skin storage,
    // so neither owns an image.
    uint8_t* images[6] = {mainThumbStart, mainThumbMiddle, mainThumbEnd,
                          mainThumbStartAlpha, mainThumbMiddleAlpha, mainThumbEndAlpha};
    addScrollBar(mainControls, belowViewX + 8, belowViewY + 200, 200, 10, 0, ctl::DragDropObjectStripScrollBar, 0, 100, 200, 12,
                 3, images, onObjectStripScroll);
  }
  // Idle and press callbacks are taken from mainControlCallbacks at this moment, so entries set
  // later would not reach the gallery.
  addMainDragArea(belowViewX + 8, belowViewY + 88, 200, 115, 0, ctl::DragDropGallery, 75,
                  mainControlCallbacks.galleryIdle, mainControlCallbacks.galleryPress);
  labels({ctl::DragDropAppearanceCaptionLabel, ctl::DragDropParticleCaptionLabel});
  labels({ctl::DragDropMainCategoryLabel, ctl::DragDropSubcategoryLabel}, 100);
}

// Adds the fade section of the free objects. Unlike the stopover object, the stop knob ends at
// 300.
void createFreeObjectFade() {
  fadeControls(ctl::FreeObjectFadeInCombo, ctl::FreeObjectFadeInTimeKnob, ctl::FreeObjectFadeOutCombo, ctl::FreeObjectFadeOutTimeKnob, ctl::FreeObjectStopTimeKnob, 300);
  labels({ctl::FreeObjectFadeInCaptionLabel, ctl::FreeObjectFadeInTimeCaptionLabel, ctl::FreeObjectFadeOutCaptionLabel, ctl::FreeObjectFadeOutTimeCaptionLabel, ctl::FreeObjectStopTimeCaptionLabel});
  valueLabels({ctl::FreeObjectFadeInTimeValueLabel, ctl::FreeObjectFadeOutTimeValueLabel, ctl::FreeObjectStopTimeValueLabel});
}

// ---- Texts --------------------------------------------------------------------------------

// The text block of a text page from its base T (4350 stopover text, 4150 free text).
void textBlock(ControlId fontList, ControlId base) {
  // The rest of the block is numbered from `base`: 0 to 4 are the text lines, 5 to 7 the
  // alignment, 14 to 16 the size knob with its buttons and 20 to 25 the labels. With base 4350 the
  // size knob is 4364 and its buttons are 4365 and 4366. Both text pages depend on these offsets.
  combo(fontList, 185, 5);
  pictureButton(base + 8, 8);
  // Does not draw the pictures; the group of the Rovi Zidizo panel does so later, in the same
  // buffers.
  alignmentGroup(base + 5, false);
  halfOptions(base + 9, base + 10, 0);
  for (int32_t k = 0; k < 5; ++k) textField(base + k, 310, 16, textLineBuffers[k], 40);
  captionToggle(base + 17);
  // A current style outside the ten font styles would read past the array, so the knob starts at
  // 100 in that case.
  const int16_t index = projectSettings.currentFontStyle;
  const int32_t size = (index >= 0 && index < 10) ? projectSettings.fontStyles[index].fontSize : 100;
  knob(base + 14, 1, 1000, size, base + 15, base + 16);
  captionButton(base + 11, 215);
  captionToggle(base + 12);
  captionButton(base + 13, 215);
  // The size label, offset 24, is missing here on purpose of its width: as a value label it is
  // created in the next line.
  labels({base + 25, base + 23, base + 20, base + 21, base + 22});
  valueLabels({base + 24});
}

// Wraps the shared text block with the parts a stopover needs: the on switch, a place given by
// angle, distance and altitude around the waypoint, the rotations and the fades.
void createStopoverTextPage() {
  checkToggle(ctl::StopTextSwitch);
  textBlock(ctl::StopTextStyleCombo, ctl::StopTextLine1Field);
  captionOptions({ctl::StopTextPositionOption, ctl::StopTextViewOption, ctl::StopTextFadeOption, ctl::StopTextEffectsOption}, 79, sectionOf(projectSettings.stopoverTextSection));
  knob(ctl::StopTextRotationAroundPointKnob, 0, 359, 0, ctl::StopTextRotationAroundPointDown, ctl::StopTextRotationAroundPointUp);
  knob(ctl::StopTextDistanceKnob, 0, 10000, 0, ctl::StopTextDistanceDown, ctl::StopTextDistanceUp);
  knob(ctl::StopTextAltitudeKnob, 0, 10000, 0, ctl::StopTextAltitudeDown, ctl::StopTextAltitudeUp);
  combo(ctl::StopTextOrientationCombo, 215, 3);
  knob(ctl::StopTextRotationXKnob, -180, 180, 0, ctl::StopTextRotationXDown, ctl::StopTextRotationXUp);
  knob(ctl::StopTextRotationYKnob, -180, 180, 0, ctl::StopTextRotationYDown, ctl::StopTextRotationYUp);
  knob(ctl::StopTextRotationZKnob, -180, 180, 0, ctl::StopTextRotationZDown, ctl::StopTextRotationZUp);
  labels({ctl::StopTextRotationAroundPointCaptionLabel, ctl::StopTextDistanceCaptionLabel, ctl::StopTextAltitudeCaptionLabel, ctl::StopTextOrientationCaptionLabel, ctl::StopTextRotationXCaptionLabel, ctl::StopTextRotationYCaptionLabel, ctl::StopTextRotationZCaptionLabel});
  valueLabels({ctl::StopTextRotationAroundPointValueLabel, ctl::StopTextDistanceValueLabel, ctl::StopTextAltitudeValueLabel, ctl::StopTextRotationXValueLabel, ctl::StopTextRotationYValueLabel, ctl::StopTextRotationZValueLabel});
  combo(ctl::StopTextFadeInCombo, 215, 4);
  // The fade knobs have the same range and start as in fadeControls, but name their step buttons
  // themselves, so their ids need not follow one another.
  knob(ctl::StopTextFadeInTimeKnob, 0, 300, 30, ctl::StopTextFadeInTimeDown, ctl::StopTextFadeInTimeUp);
  combo(ctl::StopTextFadeOutCombo, 215, 4);
  knob(ctl::StopTextFadeOutTimeKnob, 0, 300, 30, ctl::StopTextFadeOutTimeDown, ctl::StopTextFadeOutTimeUp);
  knob(ctl::StopTextStopTimeKnob, 0, 15000, 50, ctl::StopTextStopTimeDown, ctl::StopTextStopTimeUp);
  labels({ctl::StopTextFadeInCaptionLabel, ctl::StopTextFadeInTimeCaptionLabel, ctl::StopTextFadeOutCaptionLabel, ctl::StopTextFadeOutTimeCaptionLabel, ctl::StopTextStopTimeCaptionLabel});
  valueLabels({ctl::StopTextFadeInTimeValueLabel, ctl::StopTextFadeOutTimeValueLabel, ctl::StopTextStopTimeValueLabel});
}

// Creates the font style page: the chooser opens on the project's current style, which is the same
// index textBlock reads for its first font size.
void createTextStylesPage() {
  combo(ctl::SelectedFontStyleCombo, 215, 5, projectSettings.currentFontStyle);
  captionButton(ctl::LoadFontStyleButton, 155);
  captionButton(ctl::SaveFontStyleButton, 155);
  labels({ctl::SelectedFontStyleCaptionLabel});
}

// Creates the free text page except for its effects and fades, which createMainControls adds next.
// A free text has its own coordinates, so longitude and latitude take the place of the stopover's
// angle and distance.
void createFreeTextPageHead() {
  combo(ctl::CurrentFreeTextCombo, 215, 1);
  pictureButton(ctl::NewFreeTextButton, 1);
  pictureButton(ctl::FreeTextFromPlaceButton, 2);
  pictureButton(ctl::DeleteFreeTextButton, 4);
  combo(ctl::FreeTextKindCombo, 215, 2);
  // The second use of the shared block, with the base of the free texts; its line fields start on
  // the same buffers as those of the stopover text.
  textBlock(ctl::FreeTextStyleCombo, ctl::FreeTextLine1Field);
  captionButton(ctl::FreeTextSetCameraButton, 103);
  captionButton(ctl::FreeTextShowCameraButton, 103);
  captionButton(ctl::FreeTextDeleteCameraButton, 103);
  captionOptions({ctl::FreeTextPositionOption, ctl::FreeTextViewOption, ctl::FreeTextFadeOption, ctl::FreeTextEffectsOption}, 79, sectionOf(projectSettings.freeTextSection));
  labels({ctl::FreeTextNewCaptionLabel});
  knob(ctl::FreeTextLongitudeKnob, -10800, 10800, 0, ctl::FreeTextLongitudeDown, ctl::FreeTextLongitudeUp);
  knob(ctl::FreeTextLatitudeKnob, -5400, 5400, 0, ctl::FreeTextLatitudeDown, ctl::FreeTextLatitudeUp);
  knob(ctl::FreeTextAltitudeKnob, 0, 10000, 0, ctl::FreeTextAltitudeDown, ctl::FreeTextAltitudeUp);
  labels({ctl::FreeTextLongitudeCaptionLabel, ctl::FreeTextLatitudeCaptionLabel, ctl::FreeTextAltitudeCaptionLabel});
  valueLabels({ctl::FreeTextLongitudeValueLabel, ctl::FreeTextLatitudeValueLabel, ctl::FreeTextAltitudeValueLabel});
  combo(ctl::FreeTextOrientationCombo, 215, 3);
  knob(ctl::FreeTextRotationXKnob, -180, 180, 0, ctl::FreeTextRotationXDown, ctl::FreeTextRotationXUp);
  knob(ctl::FreeTextRotationYKnob, -180, 180, 0, ctl::FreeTextRotationYDown, ctl::FreeTextRotationYUp);
  knob(ctl::FreeTextRotationZKnob, -180, 180, 0, ctl::FreeTextRotationZDown, ctl::FreeTextRotationZUp);
  labels({ctl::FreeTextOrientationCaptionLabel, ctl::FreeTextRotationXCaptionLabel, ctl::FreeTextRotationYCaptionLabel, ctl::FreeTextRotationZCaptionLabel});
  valueLabels({ctl::FreeTextRotationXValueLabel, ctl::FreeTextRotationYValueLabel, ctl::FreeTextRotationZValueLabel});
}

// The last part of the free text page, created after its effect group.
void createFreeTextFade() {
  combo(ctl::FreeTextFadeInCombo, 215, 4);
  knob(ctl::FreeTextFadeInTimeKnob, 0, 300, 30, ctl::FreeTextFadeInTimeDown, ctl::FreeTextFadeInTimeUp);
  combo(ctl::FreeTextFadeOutCombo, 215, 4);
  knob(ctl::FreeTextFadeOutTimeKnob, 0, 300, 30, ctl::FreeTextFadeOutTimeDown, ctl::FreeTextFadeOutTimeUp);
  knob(ctl::FreeTextStopTimeKnob, 0, 300, 50, ctl::FreeTextStopTimeDown, ctl::FreeTextStopTimeUp);
  labels({ctl::FreeTextFadeInCaptionLabel, ctl::FreeTextFadeInTimeCaptionLabel, ctl::FreeTextFadeOutCaptionLabel, ctl::FreeTextFadeOutTimeCaptionLabel, ctl::FreeTextStopTimeCaptionLabel});
  valueLabels({ctl::FreeTextFadeInTimeValueLabel, ctl::FreeTextFadeOutTimeValueLabel, ctl::FreeTextStopTimeValueLabel});
}

// ---- Camera -------------------------------------------------------------------------------

void createCameraPointPage() {
  // Values given as constants in this page are only starting values; the roll switch and the two
  // section selectors take theirs from the project.
  combo(ctl::CameraCalmMovementCombo, 215, 4);
  captionToggle(ctl::CameraRollMovementSwitch, 215, projectSettings.rollMovementOn != 0 ? 1 : 0);
  combo(ctl::CameraFollowsCombo, 215, 2);
  combo(ctl::CameraPerspectiveCombo, 215, 9);
  // Starts in the middle of its range, so the correction can go as far down as up.
  knob(ctl::CameraZoomCorrectionKnob, 0, 2000, 1000, ctl::CameraZoomCorrectionDown, ctl::CameraZoomCorrectionUp);
  knob(ctl::CameraArrivalTimeKnob, 0, 60000, 25, ctl::CameraArrivalTimeDown, ctl::CameraArrivalTimeUp);
  knob(ctl::CameraPauseKnob, 0, 15000, 10, ctl::CameraPauseDown, ctl::CameraPauseUp);
  // Anything but 1 counts as the first half, so one of the two sections is on whatever the project
  // holds. The sun time selector below does the same.
  halfOptions(ctl::CameraPositionSection, ctl::CameraViewSection, projectSettings.cameraPointSection == 1 ? 1 : 0);
  knob(ctl::CameraLongitudeKnob, -10800, 10800, 0, ctl::CameraLongitudeDown, ctl::CameraLongitudeUp);
  knob(ctl::CameraLatitudeKnob, -5400, 5400, 0, ctl::CameraLatitudeDown, ctl::CameraLatitudeUp);
  knob(ctl::CameraZoomKnob, 0, 4645, 1000, ctl::CameraZoomDown, ctl::CameraZoomUp);
  // The azimuth may go far beyond what pitch (0 to 900) and horizon (-900 to 900) allow, and
  // unlike the 0 to 359 knobs it has a negative half.
  knob(ctl::CameraAzimuthKnob, -36000, 36000, 0, ctl::CameraAzimuthDown, ctl::CameraAzimuthUp);
  knob(ctl::CameraPitchKnob, 0, 900, 0, ctl::CameraPitchDown, ctl::CameraPitchUp);
  knob(ctl::CameraHorizonKnob, -900, 900, 0, ctl::CameraHorizonDown, ctl::CameraHorizonUp);
  halfOptions(ctl::CameraStartTimeOption, ctl::CameraArrivalTimeOption, projectSettings.sunTimePage == 1 ? 1 : 0);
  checkToggle(ctl::CameraPointSunSwitch);
  // A day has 1440 minutes, so 1439 is the last one and the start of 720 is noon.
  knob(ctl::SunMinuteKnob, 0, 1439, 720, ctl::SunMinuteDown, ctl::SunMinuteUp);
  // Counts 365 days from 0 to 364; the extra day of a leap year has no value of its own.
  knob(ctl::SunDayKnob, 0, 364, 181, ctl::SunDayDown, ctl::SunDayUp);
  knob(ctl::SunYearKnob, 1900, 2100, 2020, ctl::SunYearDown, ctl::SunYearUp);
  captionButton(ctl::SunTimeSetButton, 321);
  knob(ctl::CameraAccelerationDistanceKnob, 0, 100, 25, ctl::CameraAccelerationDistanceDown, ctl::CameraAccelerationDistanceUp);
  knob(ctl::CameraBrakingDistanceKnob, 0, 100, 25, ctl::CameraBrakingDistanceDown, ctl::CameraBrakingDistanceUp);
  labels({ctl::CameraCalmMovementCaptionLabel, ctl::CameraRollMovementCaptionLabel, ctl::CameraFollowsCaptionLabel, ctl::CameraProfileCaptionLabel, ctl::CameraZoomCorrectionCaptionLabel, ctl::CameraArrivalTimeCaptionLabel, ctl::CameraPauseCaptionLabel, ctl::CameraLongitudeCaptionLabel, ctl::CameraLatitudeCaptionLabel, ctl::CameraZoomCaptionLabel, ctl::CameraAzimuthCaptionLabel, ctl::CameraPitchCaptionLabel, ctl::CameraHorizonCaptionLabel, ctl::SunMinuteCaptionLabel,
          ctl::SunDayCaptionLabel, ctl::SunYearCaptionLabel, ctl::CameraAccelerationDistanceCaptionLabel, ctl::CameraBrakingDistanceCaptionLabel});
  valueLabels({ctl::CameraZoomCorrectionValueLabel, ctl::CameraArrivalTimeValueLabel, ctl::CameraPauseValueLabel, ctl::CameraLongitudeValueLabel, ctl::CameraLatitudeValueLabel, ctl::CameraZoomValueLabel, ctl::CameraAzimuthValueLabel, ctl::CameraPitchValueLabel, ctl::CameraHorizonValueLabel, ctl::SunMinuteValueLabel, ctl::SunDayValueLabel, ctl::SunYearValueLabel, ctl::CameraAccelerationDistanceValueLabel,
               ctl::CameraBrakingDistanceValueLabel});
}

// Holds a single setting, the time zone the sun time is given in, with its caption.
void createCameraGlobalPage() {
  combo(ctl::SunTimeZoneCombo, 215, 2);
  labels({ctl::SunTimeCaptionLabel});
}

// ---- effect groups ------------------------------------------------------------------------

void effectGroup(ControlId b, ControlId l) {
  // Five groups use this numbering: `b` is the first control and `l` the first label. A group
  // takes up ids to b + 46 and l + 44, so the ranges of two groups must not overlap.
  combo(b, 215, 6);
  combo(b + 1, 215, 2);
  knob(b + 2, -200, 200, 0, b + 3, b + 4);
  combo(b + 5, 215, 2);
  // Here the step buttons come before the knob, 6 and 7 for knob 8, while the other knobs are
  // followed by theirs. The rule of fadeControls therefore does not hold, and each button is
  // named.
  knob(b + 8, -200, 200, 0, b + 6, b + 7);
  combo(b + 9, 215, 2);
  knob(b + 10, -200, 200, 0, b + 11, b + 12);
  combo(b + 20, 215, 2);
  knob(b + 21, -200, 200, 0, b + 22, b + 23);
  // Offsets 24 and 44 are the knobs from 0 to 10000 and 34 the one from 0 to 200; these have no
  // negative half, unlike the remaining six with 200 either way.
  knob(b + 24, 0, 10000, 0, b + 25, b + 26);
  combo(b + 30, 215, 2);
  knob(b + 31, -200, 200, 0, b + 32, b + 33);
  knob(b + 34, 0, 200, 0, b + 35, b + 36);
  combo(b + 37, 215, 2);
  combo(b + 40, 215, 2);
  knob(b + 41, -200, 200, 0, b + 42, b + 43);
  knob(b + 44, 0, 10000, 0, b + 45, b + 46);
  // The gaps in this list are the value labels of the next line. Its nine entries answer to the
  // nine knobs above, so a new knob needs a caption here and a value label there.
  for (int32_t o : {0, 1, 2, 4, 5, 7, 8, 20, 21, 23, 30, 31, 33, 35, 40, 41, 43}) label(l + o);
  for (int32_t o : {3, 6, 9, 22, 24, 32, 34, 42, 44}) label(l + o, 93);
}

// ---- Optical FX ---------------------------------------------------------------------------

// Creates the controls of the Optical FX pages: the size knobs, the light and shadow page and the
// orientation guide, each knob with its range, its starting value and its step buttons.
void createOpticalFxPages() {
  // Sizes in percent, starting at 100, which leaves the objects unchanged; the lower bound of 1
  // keeps them from vanishing.
  knob(ctl::GlobalSize3dObjectsKnob, 1, 1000, 100, ctl::GlobalSize3dObjectsDown, ctl::GlobalSize3dObjectsUp);
  knob(ctl::GlobalSizeImageObjectsKnob, 1, 1000, 100, ctl::GlobalSizeImageObjectsDown, ctl::GlobalSizeImageObjectsUp);
  knob(ctl::GlobalSizeTextObjectsKnob, 1, 1000, 100, ctl::GlobalSizeTextObjectsDown, ctl::GlobalSizeTextObjectsUp);
  labels({ctl::GlobalSize3dObjectsCaptionLabel, ctl::GlobalSizeImageObjectsCaptionLabel, ctl::GlobalSizeTextObjectsCaptionLabel});
  valueLabels({ctl::GlobalSize3dObjectsValueLabel, ctl::GlobalSizeImageObjectsValueLabel, ctl::GlobalSizeTextObjectsValueLabel});
  captionButton(ctl::LightColorButton, 215);
  captionButton(ctl::AmbientLightColorButton, 215);
  captionToggle(ctl::AtmosphereSwitch);
  captionToggle(ctl::DynamicShadowSwitch);
  // The dynamic and the static shadow have separate switches and separate intensities, both
  // starting at 50. Distance and angle exist for the static shadow only.
  knob(ctl::DynamicShadowIntensityKnob, 0, 100, 50, ctl::DynamicShadowIntensityDown, ctl::DynamicShadowIntensityUp);
  captionToggle(ctl::StaticShadowSwitch);
  knob(ctl::StaticShadowDistanceKnob, 0, 100, 20, ctl::StaticShadowDistanceDown, ctl::StaticShadowDistanceUp);
  knob(ctl::StaticShadowAngleKnob, 0, 359, 135, ctl::StaticShadowAngleDown, ctl::StaticShadowAngleUp);
  knob(ctl::StaticShadowIntensityKnob, 0, 100, 50, ctl::StaticShadowIntensityDown, ctl::StaticShadowIntensityUp);
  labels({ctl::LightColorCaptionLabel, ctl::AmbientLightCaptionLabel, ctl::AtmosphereCaptionLabel, ctl::DynamicShadowCaptionLabel, ctl::DynamicShadowIntensityCaptionLabel, ctl::StaticShadowCaptionLabel, ctl::StaticShadowDistanceCaptionLabel, ctl::StaticShadowAngleCaptionLabel, ctl::StaticShadowIntensityCaptionLabel});
  valueLabels({ctl::DynamicShadowIntensityValueLabel, ctl::StaticShadowDistanceValueLabel, ctl::StaticShadowAngleValueLabel, ctl::StaticShadowIntensityValueLabel});
  combo(ctl::CompassRoseCombo, 215, 3);
  // Place, size and opacity of the compass run from 0 to 100. The navigation globe uses the same
  // ranges and starting values for its place and size, but has no opacity knob.
  knob(ctl::CompassXKnob, 0, 100, 15, ctl::CompassXDown, ctl::CompassXUp);
  knob(ctl::CompassYKnob, 0, 100, 75, ctl::CompassYDown, ctl::CompassYUp);
  knob(ctl::CompassSizeKnob, 0, 100, 75, ctl::CompassSizeDown, ctl::CompassSizeUp);
  knob(ctl::CompassOpacityKnob, 0, 100, 100, ctl::CompassOpacityDown, ctl::CompassOpacityUp);
  combo(ctl::NavigationGlobeTextureCombo, 215, 16);
  combo(ctl::NavigationGlobeMarkerCombo, 215, 3);
  knob(ctl::NavigationGlobeXKnob, 0, 100, 15, ctl::NavigationGlobeXDown, ctl::NavigationGlobeXUp);
  knob(ctl::NavigationGlobeYKnob, 0, 100, 75, ctl::NavigationGlobeYDown, ctl::NavigationGlobeYUp);
  knob(ctl::NavigationGlobeSizeKnob, 0, 100, 75, ctl::NavigationGlobeSizeDown, ctl::NavigationGlobeSizeUp);
  labels({ctl::CompassRoseCaptionLabel, ctl::CompassXCaptionLabel, ctl::CompassYCaptionLabel, ctl::CompassSizeCaptionLabel, ctl::CompassOpacityCaptionLabel, ctl::NavigationGlobeEarthCaptionLabel, ctl::NavigationGlobeMarkCaptionLabel, ctl::NavigationGlobeXCaptionLabel, ctl::NavigationGlobeYCaptionLabel, ctl::NavigationGlobeSizeCaptionLabel});
  valueLabels({ctl::CompassXValueLabel, ctl::CompassYValueLabel, ctl::CompassSizeValueLabel, ctl::CompassOpacityValueLabel, ctl::NavigationGlobeXValueLabel, ctl::NavigationGlobeYValueLabel, ctl::NavigationGlobeSizeValueLabel});
  captionToggle(ctl::ParticlesSwitch);
  captionToggle(ctl::LensFlareSwitch);
  captionToggle(ctl::MoonAndStarsSwitch);
  captionToggle(ctl::WaterWavesSwitch);
  knob(ctl::WaveHeightKnob, 1, 2000, 1000, ctl::WaveHeightDown, ctl::WaveHeightUp);
  knob(ctl::WaveDirectionKnob, 0, 359, 90, ctl::WaveDirectionDown, ctl::WaveDirectionUp);
  captionToggle(ctl::WaterMirroringSwitch);
  combo(ctl::WaterReflectionsCombo, 215, 3);
  knob(ctl::MountainHeightKnob, 1, 200, 100, ctl::MountainHeightDown, ctl::MountainHeightUp);
  checkToggle(ctl::DepthOfFieldSwitch);
  knob(ctl::DepthOfFieldStrengthKnob, 0, 100, 50, ctl::DepthOfFieldStrengthDown, ctl::DepthOfFieldStrengthUp);
  knob(ctl::FocalLengthKnob, 0, 100, 50, ctl::FocalLengthDown, ctl::FocalLengthUp);
  checkToggle(ctl::CloudsSwitch);
  combo(ctl::CloudKindCombo, 215, 3);
  knob(ctl::CloudHeightKnob, 1, 1000, 100, ctl::CloudHeightDown, ctl::CloudHeightUp);
  knob(ctl::CloudShiftXKnob, 0, 359, 0, ctl::CloudShiftXDown, ctl::CloudShiftXUp);
  // The second shift covers 0 to 179, half the circle of the first one.
  knob(ctl::CloudShiftYKnob, 0, 179, 0, ctl::CloudShiftYDown, ctl::CloudShiftYUp);
  knob(ctl::WindDirectionKnob, 0, 359, 75, ctl::WindDirectionDown, ctl::WindDirectionUp);
  knob(ctl::WindSpeedKnob, 0, 1000, 50, ctl::WindSpeedDown, ctl::WindSpeedUp);
  labels({ctl::ParticlesCaptionLabel, ctl::LensFlareCaptionLabel, ctl::MoonAndStarsCaptionLabel, ctl::DepthOfFieldStrengthCaptionLabel, ctl::FocalLengthCaptionLabel, ctl::WaterWavesCaptionLabel, ctl::WaveHeightCaptionLabel, ctl::WaveDirectionCaptionLabel, ctl::MirroringOfWaterCaptionLabel, ctl::WaterReflectionsCaptionLabel, ctl::MountainHeightCaptionLabel, ctl::CloudKindCaptionLabel, ctl::CloudHeightCaptionLabel, ctl::CloudShiftXCaptionLabel,
          ctl::CloudShiftYCaptionLabel, ctl::WindDirectionCaptionLabel, ctl::WindSpeedCaptionLabel});
  valueLabels({ctl::DepthOfFieldStrengthValueLabel, ctl::FocalLengthValueLabel, ctl::MountainHeightValueLabel, ctl::WaveHeightValueLabel, ctl::WaveDirectionValueLabel, ctl::CloudHeightValueLabel, ctl::CloudShiftXValueLabel, ctl::CloudShiftYValueLabel, ctl::WindDirectionValueLabel, ctl::WindSpeedValueLabel});
}

// ---- Tools --------------------------------------------------------------------------------

void createToolsPages() {
  // The two tools, inverting a route and copying or shifting one, are separate pages but are
  // created together.
  combo(ctl::InvertRouteModeCombo, 215, 2);
  captionButton(ctl::InvertRouteButton, 315, 28);
  labels({ctl::InvertRouteModeCaptionLabel});
  combo(ctl::CopyOrShiftCombo, 215, 2);
  // These three start switched on, in contrast to the caption toggles that are given no value.
  for (ControlId id : {ctl::CopyHeadObjectsSwitch, ctl::CopyStopoverObjectsSwitch, ctl::CopyTextsSwitch}) captionToggle(id, 215, 1);
  // Source starts on route 0 and target on route 1, so the two lists do not name the same route at
  // the beginning.
  combo(ctl::CopySourceRouteCombo, 215, 10, 0);
  combo(ctl::CopyTargetRouteCombo, 215, 10, 1);
  captionButton(ctl::CopyShiftStartButton, 315);
  labels({ctl::CopyOrShiftCaptionLabel, ctl::CopyHeadObjectsCaptionLabel, ctl::CopyStopoverObjectsCaptionLabel, ctl::CopyTextsCaptionLabel, ctl::CopySourceRouteCaptionLabel, ctl::CopyTargetRouteCaptionLabel});
}

// ---- Rovi Zidizo --------------------------------------------------------------------------

// Creates the controls of the Rovi Zidizo panel (stages, line, transport, text, object, compass
// and globe groups) and of its camera column beside the view.
void createEasyAssistPanel() {
  pictureButton(ctl::EasyGpsImportButton, 8);
  // Offers 50 rows, against 200 in the stage list of the Route page.
  combo(ctl::EasyStageCombo, 157, 50);
  pictureButton(ctl::EasyAddStageButton, 1);
  pictureButton(ctl::EasyDeleteStageButton, 4);
  knob(ctl::EasySectionTimeKnob, 12, 60000, 250, ctl::EasySectionTimeDown, ctl::EasySectionTimeUp);
  {
    // The picture toggle shows the shared picture-toggle storage.
    uint8_t* images[6];
    // These six buffers are skin storage, so the toggle does not own them, and drawing into them
    // changes every control that shows them.
    for (int k = 0; k < 6; ++k) images[k] = pictureToggleStorage[k];
    addToggle(mainControls, gx(14), panelY + 95, 28, 24, Fade, ctl::EasyBrakeAndAccelerateSwitch, 0, images, nullptr);
    const uint8_t* pictures[6];
    // k % 3 uses the three pictures twice, for off and again for on. Play (6) gives sheet index 15
    // by the rule of icon28Pictures.
    for (int k = 0; k < 6; ++k) pictures[k] = icons28[(Play + 9) % 16][k % 3];
    buildIconToggleImages(mainControls, ctl::EasyBrakeAndAccelerateSwitch, pictures, 8);
  }
  pictureButton(ctl::EasyWaypointFromPlaceButton, 1);
  pictureButton(ctl::EasyWaypointToPlaceButton, 2);
  pictureButton(ctl::EasyDeleteWaypointButton, 4);
  captionToggle(ctl::EasyLineShapeSwitch);
  label(ctl::EasySectionCaptionLabel, 115, 24);
  label(ctl::EasySectionTimeCaptionLabel, 115, 24);
  label(ctl::EasySectionTimeValueLabel, 93, 24);
  // The caption beside the easing switch runs to the right on an empty row: its rectangle
  // reaches the group box's edge, so the whole text is drawn (and erased) in every language.
  label(ctl::EasyAccelerationCaptionLabel, 270, 24, TextLeft);
  checkToggle(ctl::EasyRouteLineSwitch);
  combo(ctl::EasyLineLookCombo, 215, 36);
  // The same 36 line shapes as on the Route page, so a row number means the same shape in both
  // lists.
  buildIconComboImages(ctl::EasyLineLookCombo, lineShapes, 36);
  captionButton(ctl::EasyLineColor1Button, 106);
  captionButton(ctl::EasyLineColor2Button, 106);
  label(ctl::EasyLineShapeCaptionLabel, 115, 24);
  label(ctl::EasyLineColorCaptionLabel, 115, 24);
  checkToggle(ctl::EasyHeadObjectSwitch);
  captionButton(ctl::EasyHeadObjectSelectButton, 215);
  combo(ctl::EasyCalmMovementCombo, 215, 4);
  combo(ctl::EasyStageTransitionCombo, 215, 7);
  combo(ctl::EasyMotionModeCombo, 215, 3);
  knob(ctl::EasyFlightAltitudeKnob, 1, 1000, 100, ctl::EasyFlightAltitudeDown, ctl::EasyFlightAltitudeUp);
  label(ctl::EasyMotionModeCaptionLabel, 115, 24);
  label(ctl::EasyFlightAltitudeCaptionLabel, 115, 24);
  label(ctl::EasyFlightAltitudeValueLabel, 93, 24);
  checkToggle(ctl::EasyStopObjectSwitch);
  captionButton(ctl::EasyStopObjectSelectButton, 215);
  combo(ctl::EasyObjectEffectCombo, 215, 6);
  combo(ctl::EasyObjectTransitionCombo, 215, 13);
  checkToggle(ctl::EasyStopoverTextSwitch);
  // The one call that draws the alignment pictures. Since the buffers are shared, the stopover and
  // free text pages get their pictures from it as well.
  alignmentGroup(ctl::EasyTextAlignLeftOption, true);
  textField(ctl::EasyTextField, 177, 14, easyTextBuffer, 31);
  pictureButton(ctl::EasyFontButton, 8);
  combo(ctl::EasyTextEffectCombo, 215, 4);
  combo(ctl::EasyTextTransitionCombo, 215, 13);
  label(ctl::EasyTextEffectsCaptionLabel, 115, 24);
  label(ctl::EasyFadeInOutCaptionLabel, 115, 24);
  // The column beside the 3D view.
  {
    uint8_t* none[6] = {};
    const int32_t r = belowViewX + belowViewWidth, t = belowViewY;
    // The two halves are 161 wide and meet at 172 pixels from the right edge of the area below the
    // view, which leaves a margin of 11.
    addOptionButton(mainControls, r - 333, t + 20, 161, 24, Fade, ctl::EasyCameraSettingsOption, 1, 0, 2, none, nullptr);
    addOptionButton(mainControls, r - 172, t + 20, 161, 24, Fade, ctl::EasyGlobalSettingsOption, 0, 1, 2, none, nullptr);
  }
  combo(ctl::EasyCompassRoseCombo, 230, 9, projectSettings.easyAssistCompassPreset);
  combo(ctl::EasyNavigationGlobeCombo, 230, 5, projectSettings.easyAssistGlobePreset);
  // combo() places every list in the side panel. These two belong below the view, so they are
  // moved there right after creation.
  moveControl(belowViewX + 10, belowViewY + 72, ctl::EasyCompassRoseCombo);
  moveControl(belowViewX + 10, belowViewY + 100, ctl::EasyNavigationGlobeCombo);
  // Same range and start as the line size knob of the Route page: 15 is shown as 1.50.
  knob(ctl::EasyLineSizeKnob, 1, 10000, 15, ctl::EasyLineSizeDown, ctl::EasyLineSizeUp);
  knob(ctl::EasyObjectSizeKnob, 1, 1000, 100, ctl::EasyObjectSizeDown, ctl::EasyObjectSizeUp);
  // Shows the size of font style 0, whichever style is current in the project.
  knob(ctl::EasyFontSizeKnob, 1, 1000, projectSettings.fontStyles[0].fontSize, ctl::EasyFontSizeDown, ctl::EasyFontSizeUp);
  // The value counts hundredths: the maximum of 10000 is shown as 100.00.
  knob(ctl::EasyTextHeightKnob, 0, 10000, 0, ctl::EasyTextHeightDown, ctl::EasyTextHeightUp);
  const int32_t orientationStyles[3] = {1, 2, 4};
  // Ids 5606 to 5608 are used by number, so they must stay consecutive. The first orientation is
  // on at the start.
  for (int32_t i = 0; i < 3; ++i)
    pictureSwitch(OptionButton, 5606 + i, 0, 0, 28, 24, orientationStyles[i], i == 0 ? 1 : 0, i, 3);
  combo(ctl::EasyStopTimeCombo, 215, 5);
  captionToggle(ctl::EasyWaterReflectionsSwitch, 215, 1);
  combo(ctl::EasyCameraCombo, 215, 3);
  for (ControlId id : {ctl::EasyLineSizeCaptionLabel, ctl::EasyObjectSizeCaptionLabel, ctl::EasyFontSizeCaptionLabel}) label(id, 115, 24);
  for (ControlId id : {ctl::EasyLineSizeValueLabel, ctl::EasyObjectSizeValueLabel, ctl::EasyFontSizeValueLabel, ctl::EasyTextHeightValueLabel}) label(id, 93, 24);
  for (ControlId id : {ctl::EasyStopTimeCaptionLabel, ctl::EasyWaterReflectionsCaptionLabel, ctl::EasyCameraControlCaptionLabel}) label(id, 115, 23);
}

// Pointers into the shared skin storage, which no control owns.
bool isSharedImage(const void* p) {
  // The upper end is excluded. Any address inside a block counts, not only its start, because
  // controls also point at single pieces within an array such as stepRaise.
  auto inside = [p](const void* base, size_t bytes) {
    const uint8_t* b = static_cast<const uint8_t*>(base);
    const uint8_t* q = static_cast<const uint8_t*>(p);
    return q >= b && q < b + bytes;
  };
  // Every skin array that a control shows has to be listed here; one left out would be passed to
  // std::free. sizeof gives the full size only as long as these names are arrays and not pointers.
  return inside(knobStrip, sizeof knobStrip) || inside(knobPressedStrip, sizeof knobPressedStrip) ||
         inside(knobAlpha, sizeof knobAlpha) || inside(stepLower, sizeof stepLower) ||
         inside(stepRaise, sizeof stepRaise) || inside(checkSwitch, sizeof checkSwitch) ||
         inside(pictureToggleStorage, sizeof pictureToggleStorage) ||
         inside(mainThumbStart, sizeof mainThumbStart) ||
         inside(mainThumbMiddle, sizeof mainThumbMiddle) ||
         inside(mainThumbEnd, sizeof mainThumbEnd) ||
         inside(mainThumbStartAlpha, sizeof mainThumbStartAlpha) ||
         inside(mainThumbMiddleAlpha, sizeof mainThumbMiddleAlpha) ||
         inside(mainThumbEndAlpha, sizeof mainThumbEndAlpha);
}

}  // namespace

// Returns the number of controls, or -1 when the list cannot be allocated. An existing list is
// kept and appended to, so a second call needs freeMainControls before it, or every control would
// be there twice.
int32_t createMainControls() {
  if (!mainControls) mainControls = newControlList(mainControlCapacity);
  if (!mainControls) return -1;
  // Stores the address and not the value, so a later change of topBarY reaches the tab row.
  tabRowYSource = &topBarY;
  // Has to precede the first textField call, which adds the new records.
  ownTextBuffers.clear();
  // The pages follow in a fixed order, each effect group after the page it belongs to. The caption
  // and tooltip steps further down work on existing controls and therefore come after the last
  // page.
  createBars();
  createWaypointPage();
  createLineSectionPage();
  createStopoverObjectPage();
  effectGroup(ctl::StopObjectEffectCombo, ctl::StopObjectEffectCaptionLabel);
  createHeadObjectPage();
  effectGroup(ctl::HeadObjectEffectCombo, ctl::HeadObjectEffectCaptionLabel);
  createStopoverTextPage();
  effectGroup(ctl::StopTextEffectCombo, ctl::StopTextEffectCaptionLabel);
  createCameraPointPage();
  createLineGlobalPage();
  createTextStylesPage();
  createFreeObjectsPage();
  createDragAndDropPage();
  createFreeObjectFade();
  effectGroup(ctl::FreeObjectEffectCombo, ctl::FreeObjectEffectCaptionLabel);
  createFreeTextPageHead();
  effectGroup(ctl::FreeTextEffectCombo, ctl::FreeTextEffectCaptionLabel);
  createFreeTextFade();
  createOpticalFxPages();
  createCameraGlobalPage();
  createToolsPages();
  createEasyAssistPanel();
  // The caption labels of the panel's first column reach under the frames of its boxes (at 8,
  // a few pixels wide): their texts keep to the inside of the frame.
  labelTextLeftLimit = [](const ControlList* list, const Control& label) {
    // Only labels of this list that start exactly at the panel's left edge are held back: with
    // panelX 674 their text starts at 686 at the earliest. Other labels keep their own x.
    return list == mainControls && label.x == panelX ? panelX + captionTextInset : label.x;
  };
  // Fills the faces of the caption controls that were created with null images.
  setOwnControlCaptions();
  setControlCaptions();
  setFontColour(captionFont, uint32_t(captionColour()[0]) << 16 |
                                 uint32_t(captionColour()[1]) << 8 | captionColour()[2]);
  // The ten buttons of the bottom tool bar are the only controls shown here; the others stay
  // hidden until a tab, page or panel mode asks for them.
  for (ControlId id : {ctl::NewProject, ctl::OpenProject, ctl::SaveProject, ctl::SaveProjectAs, ctl::SaveMap, ctl::PreviewProject, ctl::UndoButton, ctl::SettingsButton, ctl::HelpButton, ctl::QuitProgram}) showControl(mainControls, id, 1);
  setBarTooltips();
  return mainControls->count;
}

void setOwnControlCaptions() {
  // Without a control set there is nothing to draw, so a call before creation or after freeing
  // does no harm.
  if (!mainControls) return;
  // The images are allocated by the first build and drawn over by every later one.
  buildSideIconButtonImages(mainControls, ctl::DragDropColorButton, textOf(txt::ChooseColor));
  // One caption for both states: the toggle's state is the object's, shown by the text colour.
  buildTwoCaptionToggleImages(mainControls, ctl::DragDropLinkSwitch, textOf(txt::Particle_489), textOf(txt::Particle_489), nullptr);
  // Both states get the same caption and no lamp, as for the switch above.
  buildTwoCaptionToggleImages(mainControls, ctl::DragDropLastUsedSwitch, textOf(txt::GPSCoordinates_501), textOf(txt::GPSCoordinates_501), nullptr);
  buildTwoCaptionToggleImages(mainControls, ctl::DragDropFavoriteSwitch, textOf(txt::OriginalSize), textOf(txt::OriginalSize), nullptr);
  // The Tools take-along switches show their state lamp beside Off and On, as every other
  // Off/On switch of the panel does.
  for (ControlId id : {ctl::CopyHeadObjectsSwitch, ctl::CopyStopoverObjectsSwitch, ctl::CopyTextsSwitch})
    buildTwoCaptionToggleImages(mainControls, id, textOf(txt::Off_83), textOf(txt::On_82), toggleLampPictures());
  // The pack chooser ends with the favourites and last-used rows, named in the language.
  buildPackChooser();
}

// Points each text field back at the buffer it was created with, so that no field goes on editing
// a record it was bound to. The text is not copied: the field then shows whatever its own buffer
// holds.
void detachTextFields() {
  if (!mainControls) return;
  for (const OwnTextBuffer& own : ownTextBuffers) {
    Control* c = controlById(mainControls, own.id);
    // Fields that are missing or already on their own buffer are left as they are.
    if (c && c->text != own.buffer) {
      c->text = own.buffer;
      // Capacity goes with the buffer; keeping the record's larger one would let typing run past
      // the end of this buffer.
      c->capacity = own.capacity;
      // Puts a terminator in the last unit, so reading the buffer ends inside it whatever it held
      // before.
      own.buffer[own.capacity - 1] = 0;
    }
  }
}

// Releases the images and tables of all controls, then the list. Does nothing without a list, so
// it can be called twice.
void freeMainControls() {
  if (!mainControls) return;
  // Comes first, while the controls it may refer to still exist.
  freeControlCaptions();
  // A set, because one buffer can stand in several places: a picture switch uses three buffers for
  // six images, and the alignment groups share theirs. Each pointer is then freed once.
  std::set<void*> owned;
  for (int32_t i = 0; i < mainControls->count; ++i) {
    Control& c = mainControls->items[i];
    uint8_t* images[7] = {c.normalOff, c.hoverOff, c.pressedOff, c.normalOn,
                          c.hoverOn,   c.pressedOn, c.alpha};
    // Null images and pointers into the skin storage are passed over; what remains was allocated
    // for the controls.
    for (uint8_t* image : images)
      if (image && !isSharedImage(image)) owned.insert(image);
    // For the pack chooser this is the table from shown row to pack.
    if (c.valueTable) owned.insert(c.valueTable);
  }
  for (void* p : owned) std::free(p);
  // These pointers now refer to freed memory. Left in place, they would make alignmentGroup hand
  // them to the next control set, because it allocates only where it finds null.
  for (auto& set : alignmentImages)
    for (auto& image : set) image = nullptr;
  freeControlList(mainControls);
  // Null makes the functions that test the list return early and lets createMainControls allocate
  // a new one.
  mainControls = nullptr;
}

// The start-up wiring check watches this hook.
TLV_REGISTER_HOOK(mainControlCallbacks)
