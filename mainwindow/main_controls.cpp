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

MainControlCallbacks mainControlCallbacks = {nullptr, nullptr, nullptr, nullptr};

namespace {

// ---- creation helpers -------------------------------------------------------------------------

// Where a caption text of the panel's first column may start: inside the box frame at 8.
constexpr int32_t captionTextInset = 12;

// Creation places: the side-panel grid (layoutControls places the controls again).
int32_t gx(int32_t x) { return panelX + x; }
int32_t gy(int32_t row) { return panelY + 85 + 28 * row; }

// The sheet's pictures repeat sixteen symbols; each picture button shows the one that says
// what it does.
enum Symbol : int32_t {
  Plus, Minus, Cross, Check, Circle, Square, Play, Up, Down, Left, Right, Pin, Globe, Camera,
  Letter, Star
};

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
  return Circle;
}

// 36-wide pictures show symbol n at index n; 28-wide ones symbol n at index n - 7 (mod 16).
const uint8_t* const* icon28Pictures(ControlId id) {
  static const uint8_t* pictures[3];
  const int n = (symbolOf(id) + 9) % 16;
  for (int k = 0; k < 3; ++k) pictures[k] = icons28[n][k];
  return pictures;
}

const uint8_t* const* icon36Pictures(ControlId id) {
  static const uint8_t* pictures[3];
  const int n = symbolOf(id);
  for (int k = 0; k < 3; ++k) pictures[k] = toolIcons36[n][k];
  return pictures;
}

void label(ControlId id, int32_t width = 115, int32_t height = 23, uint32_t flags = TextRight) {
  addLabel(mainControls, gx(0), gy(0), width, height, flags, id);
}

void labels(std::initializer_list<ControlId> ids, int32_t width = 115, int32_t height = 23) {
  for (ControlId id : ids) label(id, width, height);
}

void valueLabels(std::initializer_list<ControlId> ids, int32_t height = 23) {
  for (ControlId id : ids) label(id, 93, height);
}

void stepButton(ControlId id, bool raise, int32_t x, int32_t y) {
  uint8_t(*const pieces)[18 * 28 * 3] = raise ? stepRaise : stepLower;
  // The sheet keeps normal, pressed, hover; a button takes normal, hover, pressed.
  addButton(mainControls, x, y, 18, 24, Fade, id, pieces[0], pieces[2], pieces[1], nullptr);
}

// A knob with its lower and raise step buttons (the value label comes with the page's labels).
void knob(ControlId id, int32_t minimum, int32_t maximum, int32_t value, ControlId lower,
          ControlId raise, int32_t row = 0) {
  KnobCallback handler = mainControlCallbacks.knobHandler ? mainControlCallbacks.knobHandler(id)
                                                          : nullptr;
  addKnob(mainControls, gx(138), gy(row), 80, 24, 0, id, minimum, maximum, value, 8, 0,
          knobStrip, knobStrip, knobPressedStrip, knobAlpha, handler);
  stepButton(lower, false, gx(120), gy(row));
  stepButton(raise, true, gx(218), gy(row));
}

void combo(ControlId id, int32_t width, int32_t rows, int32_t value = 0) {
  const uint8_t* pieces[8];
  comboFrame.clockwise(pieces);
  addCombo(mainControls, gx(120), gy(0), width, 24, Fade, id, value, rows, 1, nullptr, nullptr,
           nullptr, nullptr, pieces, 9, nullptr);
}

void captionToggle(ControlId id, int32_t width = 215, int32_t value = 0) {
  uint8_t* none[6] = {};
  addToggle(mainControls, gx(120), gy(0), width, 24, Fade, id, value, none, nullptr);
}

void checkToggle(ControlId id, int32_t value = 0) {
  uint8_t* images[6] = {checkSwitch[0], checkSwitch[1], checkSwitch[2],
                        checkSwitch[3], checkSwitch[4], checkSwitch[5]};
  addToggle(mainControls, gx(14), gy(0), 23, 20, Fade, id, value, images, nullptr);
}

void captionButton(ControlId id, int32_t width, int32_t height = 24) {
  addButton(mainControls, gx(14), gy(0), width, height, Fade, id, nullptr, nullptr, nullptr,
            nullptr);
}

// Styles: 1 first, 2 inner, 4 last of a row, 8 alone.
void pictureButton(ControlId id, int32_t style, int32_t width = 28, int32_t height = 24) {
  addButton(mainControls, gx(14), gy(0), width, height, Fade, id, nullptr, nullptr, nullptr,
            nullptr);
  buildIconButtonImages(mainControls, id, width == 36 ? icon36Pictures(id) : icon28Pictures(id), style);
}

uint8_t* newImage(int32_t width, int32_t height) {
  return static_cast<uint8_t*>(std::calloc(size_t(width) * size_t(height), 3));
}

// A picture toggle or picture option: three buffers of its size, reused for the on state.
void pictureSwitch(ControlKind kind, ControlId id, int32_t x, int32_t y, int32_t width,
                   int32_t height, int32_t style, int32_t value, int32_t index, int32_t groupSize) {
  uint8_t* normal = newImage(width, height);
  uint8_t* hover = newImage(width, height);
  uint8_t* pressed = newImage(width, height);
  if (kind == Toggle) {
    uint8_t* images[6] = {normal, hover, pressed, hover, hover, pressed};
    addToggle(mainControls, x, y, width, height, Fade, id, value, images, nullptr);
  } else {
    uint8_t* images[6] = {normal, hover, pressed, hover, hover, hover};
    addOptionButton(mainControls, x, y, width, height, Fade, id, value, index, groupSize, images,
                    nullptr);
  }
  buildIconButtonImages(mainControls, id, width == 36 ? icon36Pictures(id) : icon28Pictures(id), style);
}

// Option buttons whose faces come with the captions (section and half-width selectors).
void captionOptions(std::initializer_list<ControlId> ids, int32_t width, int32_t selected) {
  int32_t index = 0;
  const int32_t size = static_cast<int32_t>(ids.size());
  for (ControlId id : ids) {
    uint8_t* none[6] = {};
    addOptionButton(mainControls, gx(20 + 79 * index), gy(0), width, 24, Fade, id,
                    index == selected ? 1 : 0, index, size, none, nullptr);
    ++index;
  }
}

void halfOptions(ControlId first, ControlId second, int32_t selected) {
  uint8_t* none[6] = {};
  addOptionButton(mainControls, gx(14), gy(0), 161, 24, Fade, first, selected == 0 ? 1 : 0, 0, 2,
                  none, nullptr);
  addOptionButton(mainControls, gx(175), gy(0), 160, 24, Fade, second, selected == 1 ? 1 : 0, 1,
                  2, none, nullptr);
}

struct OwnTextBuffer {
  ControlId id;
  char16_t* buffer;
  int32_t capacity;
};
std::vector<OwnTextBuffer> ownTextBuffers;

void textField(ControlId id, int32_t width, int32_t height, char16_t* buffer, int32_t capacity) {
  ownTextBuffers.push_back({id, buffer, capacity});
  const uint8_t* pieces[8];
  box8.clockwise(pieces);
  const uint32_t fill = uint32_t(listFillColour[0]) << 16 | uint32_t(listFillColour[1]) << 8 |
                        listFillColour[2];
  // Light text on the skin's dark field colour, as in the dialogs' fields.
  addTextField(mainControls, gx(24), gy(0), width, height, TextLeft, id, buffer, capacity,
               &captionFont, 0xE8E8E8, fill, pieces, 8);
}

// The text buffers the main window's fields edit until a page binds them to a record.
char16_t stageNameBuffer[31], freeObjectNameBuffer[31], easyTextBuffer[31];
char16_t textLineBuffers[5][40];

// The alignment images every text block shares: three positions, three states each.
uint8_t* alignmentImages[3][3] = {};

void alignmentGroup(ControlId first, bool build) {
  for (int32_t i = 0; i < 3; ++i) {
    uint8_t** set = alignmentImages[i];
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

int32_t sectionOf(int16_t stored) { return stored >= 0 && stored <= 3 ? stored : -1; }

// ---- bars and view area -------------------------------------------------------------------------

// Creates the controls outside the side panel: the tab row, the top bar, the view area's display
// switches, timeline and scroll bar, the bottom tool bar, the time bar with the overview map, and
// the page selectors of every tab. Their places are set later by the layout; here they get their
// kind, images and starting state from the project.
void createBars() {
  // Tab bar: six tabs, then a group of one.
  const int32_t tab = (mainTab >= 0 && mainTab <= 4) ? mainTab : 5;
  uint8_t* none[6] = {};
  for (int32_t i = 0; i < 6; ++i)
    addTab(237 + 110 * i, topBarY, 110, 24, Fade, 410 + i, i == tab ? 1 : 0, i, 6, none, nullptr);
  addTab(512, topBarY, 110, 24, Fade, 409, 1, 0, 1, none, nullptr);
  // Top bar.
  for (ControlId id : {407, 408, 416})
    addButton(mainControls, 0, topBarY, 110, 24, Fade, id, nullptr, nullptr, nullptr, nullptr);
  if (expertModeAvailable())
    addButton(mainControls, 0, topBarY, 110, 24, Fade, 417, nullptr, nullptr, nullptr, nullptr);

  // View area.
  const int32_t t = belowViewY, r = belowViewX + belowViewWidth;
  const ControlId displays[4] = {200, 202, 201, 203};
  const int32_t displayStyles[4] = {1, 2, 2, 4};
  for (int i = 0; i < 4; ++i)
    pictureSwitch(Toggle, displays[i], r - 123 + 28 * i, t + 22, 28, 24, displayStyles[i],
                  projectSettings.displayToggles[displays[i] - 200] != 0 ? 1 : 0, 0, 1);
  captionToggle(232, 198, projectSettings.cameraViewOn != 0 ? 1 : 0);
  pictureSwitch(Toggle, 235, 212, t + 156, 28, 24, 8,
                projectSettings.objectsFollowTimeline != 0 ? 1 : 0, 0, 1);
  addArea(mainControls, belowViewX + 10, t + 61, viewAreaWidth - 20, 114, 0, 219);
  {
    uint8_t* images[6] = {mainThumbStart, mainThumbMiddle, mainThumbEnd,
                          mainThumbStartAlpha, mainThumbMiddleAlpha, mainThumbEndAlpha};
    addScrollBar(mainControls, belowViewX + 10, t + 179, viewAreaWidth - 20, 10, 0, 218, 0,
                 viewAreaWidth - 20, viewAreaWidth - 20, 12, 3, images,
                 mainControlCallbacks.timelineScroll);
  }
  const int32_t navStyles[6] = {1, 2, 2, 2, 2, 4};
  for (int32_t i = 0; i < 6; ++i) pictureButton(204 + i, navStyles[i]);
  pictureButton(220, 1);
  pictureButton(233, 2);
  pictureButton(234, 4);
  pictureButton(236, 8);
  knob(222, 1, 200, projectSettings.routeMarkerSizeEditor, 223, 224);
  label(1200, 61, 26);
  knob(229, 0, 4645, 1000, 230, 231);
  label(1201, 61, 26);
  pictureButton(391, 8);
  pictureButton(390, 8);
  pictureButton(392, 8);
  pictureButton(393, 1);
  pictureButton(394, 4);
  pictureButton(395, 1);
  pictureButton(396, 4);
  captionToggle(216);
  captionToggle(214);
  captionToggle(227);
  captionToggle(225);
  labels({3510, 3511, 3512, 3513});
  pictureButton(157, 8);
  combo(151, 198, 10, projectSettings.currentSlot);
  pictureButton(152, 8);

  // Bottom tool bar.
  const ControlId tools[10] = {450, 451, 452, 453, 458, 460, 464, 461, 462, 457};
  const int32_t toolStyles[10] = {1, 2, 2, 4, 1, 8, 8, 8, 1, 4};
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
  addMouseArea(mainControls, belowViewX + 12, t - 2, belowViewWidth - 95, 8, 0, 400, onTimeBarDrag,
               onTimeBarPress, onTimeBarRelease);
  addLabel(mainControls, r - 69, t - 4, 50, 16, TextLeft, 1400);
  addMouseArea(mainControls, r - 336, t + 49, 330, 165, 0, 880, nullptr, nullptr,
               onOverviewMapClick);
  captionButton(399, 321);
  captionButton(398, 321);

  // Page selectors, one group per tab, and the camera mode list.
  struct Group {
    std::vector<ControlId> ids;
    std::vector<int32_t> styles;
    int32_t selected;
  };
  const Group groups[6] = {
      {{420, 419, 421}, {1, 4, 8}, projectSettings.routePage},
      {{422, 423, 424, 425}, {1, 2, 4, 8}, projectSettings.objectsPage},
      {{426, 427, 428}, {1, 4, 8}, projectSettings.textsPage},
      {{442, 443}, {1, 4}, projectSettings.cameraPage},
      {{432, 433, 434, 435, 436, 437}, {1, 2, 2, 2, 2, 4}, projectSettings.opticalFxPage},
      {{440, 441}, {1, 4}, static_cast<int32_t>(projectSettings.toolsPage)}};
  for (const Group& g : groups) {
    const int32_t size = static_cast<int32_t>(g.ids.size());
    for (int32_t i = 0; i < size; ++i)
      pictureSwitch(OptionButton, g.ids[i], gx(14 + 36 * i), panelY + 20, 36, 33, g.styles[i],
                    i == g.selected ? 1 : 0, i, size);
  }
  combo(750, 230, 6, 0);
}

void setBarTooltips() {
  const int32_t tips[][2] = {
      {200, 741}, {202, 743}, {201, 742}, {203, 744}, {232, 824}, {235, 825}, {204, 753},
      {205, 757}, {206, 755}, {207, 756}, {208, 758}, {209, 754}, {220, 733}, {233, 734},
      {234, 735}, {236, 736}, {391, 823}, {390, 812}, {392, 820}, {393, 821}, {394, 822},
      {395, 725}, {396, 726}, {216, 807}, {214, 809}, {227, 739}, {225, 737}, {157, 812},
      {152, 732}, {450, 767}, {451, 768}, {452, 769}, {453, 770}, {458, 776}, {460, 778},
      {464, 811}, {461, 779}, {462, 781}, {457, 775}, {420, 730}, {419, 729}, {421, 731},
      {422, 786}, {423, 784}, {424, 798}, {425, 799}, {426, 788}, {427, 800}, {428, 790},
      {442, 727}, {443, 728}, {432, 262}, {433, 793}, {434, 794}, {435, 795}, {436, 796},
      {437, 797}, {440, 818}, {441, 819}, {7002, 831}, {7003, 832}, {7007, 814}, {7008, 816},
      {7009, 830}, {7010, 815}, {901, 801}, {903, 803}, {902, 802}, {3706, 833}, {3712, 834},
      {3714, 835}, {953, 804}, {946, 805}, {954, 806}, {5011, 815}, {5001, 831}, {5002, 832},
      {5007, 828}, {5008, 829}, {5009, 830}, {5609, 972}, {5610, 972}, {5611, 972},
      {5606, 969}, {5607, 970}, {5608, 971}};
  for (const auto& tip : tips) setTooltip(tip[0], tip[1]);
}

// ---- Route ------------------------------------------------------------------------------------

void createWaypointPage() {
  combo(7000, 157, 200);
  pictureButton(7002, 1);
  pictureButton(7003, 4);
  textField(7001, 207, 14, stageNameBuffer, 31);
  knob(7004, 12, 60000, 250, 7006, 7005, 2);
  pictureButton(7007, 1);
  pictureButton(7008, 2);
  pictureButton(7009, 4);
  captionButton(7010, 215);
  knob(505, 0, 15000, 10, 506, 507, 5);
  knob(509, 0, 100, 25, 510, 511, 7);
  knob(513, 0, 100, 25, 514, 515, 8);
  labels({7100, 7101, 7102});
  valueLabels({7103});
  labels({1503, 1991, 1994});
  valueLabels({1504, 1992, 1995});
}

void createLineSectionPage() {
  combo(2500, 215, 3);
  combo(2504, 215, 5);
  knob(2505, 1, 1000, 250, 2506, 2507);
  captionButton(2502, 215);
  captionButton(2503, 215);
  combo(2603, 215, 3);
  combo(2510, 215, 36);
  buildIconComboImages(2510, lineShapes, 36);
  knob(2511, 1, 10000, 15, 2513, 2512);
  {
    uint8_t* none[6] = {};
    addOptionButton(mainControls, gx(175), panelY + 61, 160, 24, Fade, 2509, 0, 0, 2, none, nullptr);
    addOptionButton(mainControls, gx(14), panelY + 61, 161, 24, Fade, 2508, 1, 1, 2, none, nullptr);
    addOptionButton(mainControls, gx(20), panelY + 143, 73, 26, Fade, 2604, 1, 0, 2, none, nullptr);
    addOptionButton(mainControls, gx(93), panelY + 143, 73, 26, Fade, 2605, 0, 1, 2, none, nullptr);
  }
  combo(2606, 215, 5);
  combo(2607, 215, 22);
  combo(2608, 215, 33);
  combo(2609, 215, 3);
  knob(2611, 1, 40000, 5000, 2613, 2612);
  knob(2614, 1, 10000, 100, 2616, 2615);
  labels({3500, 3507, 3601, 3602, 3603, 3508, 3604, 3605, 3607, 3609, 3504, 3505, 3502, 3503});
  valueLabels({3506, 3509, 3608, 3610});
}

void createLineGlobalPage() {
  combo(374, 215, 2);
  captionToggle(363);
  captionToggle(373);
  combo(366, 215, 3);
  knob(367, 1, 100, 20, 368, 369);
  captionToggle(364);
  captionButton(365, 215);
  labels({1369, 1350, 1368, 1357, 1358, 1351, 1356});
  valueLabels({1359});
}

// ---- Objects ------------------------------------------------------------------------------

// Appends one item to choiceListBuffer, cut to 255 characters and to the buffer; a "|" inside
// a pack's name would split it into two rows, so it is shown as "/".
void appendChoice(int32_t& length, const std::u16string& item, bool first) {
  if (!first && length < choiceListBufferSize - 1) choiceListBuffer[length++] = u'|';
  const size_t n = std::min<size_t>(item.size(), 255);
  for (size_t i = 0; i < n && length < choiceListBufferSize - 1; ++i)
    choiceListBuffer[length++] = item[i] == u'|' ? u'/' : item[i];
  choiceListBuffer[length] = 0;
}

// The object-pack chooser: the packs' titles and the favourites and last-used lists, sorted,
// with a table from shown row to pack index (objectPackCount: favourites, + 1: last used).
void buildPackChooser() {
  int32_t length = 0;
  choiceListBuffer[0] = 0;
  const int32_t packs = std::clamp(objectPackCount, 0, int32_t(objectPackCapacity));
  for (int32_t i = 0; i < packs; ++i)
    appendChoice(length, packLocaleText(objectPacks[i], objectPacks[i].titleIndex), i == 0);
  // UI text 506 starts with its own separator: "|• Favorite|• Last used".
  const char16_t* lists = textOf(txt::FavoriteList);
  if (packs == 0 && lists[0] == u'|') ++lists;
  for (; *lists && length < choiceListBufferSize - 1; ++lists) choiceListBuffer[length++] = *lists;
  choiceListBuffer[length] = 0;
  const int32_t rows = packs + 2;
  int32_t* table = sortChoiceList(rows, 0);
  if (!table) return;
  resetCombo(mainControls, -1, -1, -1, -1, -1, 3700, currentPackIndex, rows, -1,
             keepSetting<uint8_t>(), keepSetting<uint8_t>(), keepSetting<uint8_t>(),
             keepSetting<uint8_t>(), keepSetting<const uint8_t* const>(), -1, table);
  buildComboImages(mainControls, ctl::DragDropObjectPackCombo, choiceListBuffer, rows);
}

// A fade section: fade-in combo and knob, fade-out combo and knob, optionally a stop knob.
void fadeControls(ControlId fadeIn, ControlId fadeInKnob, ControlId fadeOut, ControlId fadeOutKnob,
                  ControlId stopKnob, int32_t stopMaximum) {
  combo(fadeIn, 215, 4);
  knob(fadeInKnob, 0, 300, 30, fadeInKnob + 1, fadeInKnob + 2);
  combo(fadeOut, 215, 4);
  knob(fadeOutKnob, 0, 300, 30, fadeOutKnob + 1, fadeOutKnob + 2);
  if (stopKnob) knob(stopKnob, 0, stopMaximum, 50, stopKnob + 1, stopKnob + 2);
}

void createStopoverObjectPage() {
  combo(520, 215, 3);
  captionButton(521, 215);
  captionToggle(518);
  captionToggle(549);
  knob(522, 1, 1000, 10, 523, 524);
  captionOptions({545, 546, 547, 519}, 79, sectionOf(projectSettings.stopoverObjectSection));
  knob(526, 0, 359, 0, 527, 528);
  knob(529, 0, 10000, 0, 530, 531);
  knob(532, 0, 10000, 0, 533, 534);
  combo(548, 215, 3);
  knob(536, -180, 180, 0, 537, 538);
  knob(539, -180, 180, 0, 540, 541);
  knob(542, -180, 180, 0, 543, 544);
  labels({1520, 1521, 1541, 1522, 1526, 1529, 1531, 1540, 1534, 1536, 1538});
  valueLabels({1523, 1527, 1530, 1532, 1535, 1537, 1539});
  fadeControls(800, 801, 804, 805, 808, 15000);
  labels({1800, 1801, 1803, 1804, 1806});
  valueLabels({1802, 1805, 1807});
}

void createHeadObjectPage() {
  combo(615, 215, 5);
  captionButton(616, 215);
  captionToggle(638);
  combo(645, 215, 4);
  combo(648, 215, 3);
  knob(649, 1, 1000, 100, 650, 651);
  captionToggle(647);
  captionToggle(644);
  knob(617, 1, 1000, 10, 618, 619);
  captionOptions({639, 640, 641, 588}, 79, sectionOf(projectSettings.headObjectSection));
  knob(620, 0, 359, 10, 621, 622);
  knob(623, 0, 10000, 10, 624, 625);
  knob(626, 0, 10000, 0, 627, 628);
  combo(643, 215, 3);
  knob(629, -1800, 1800, 10, 630, 631);
  knob(632, -1800, 1800, 10, 633, 634);
  knob(635, -1800, 1800, 10, 636, 637);
  labels({1610, 1631, 1632, 1630, 1628, 1612, 1614, 1616, 1618, 1627, 1620, 1622, 1624});
  valueLabels({1633, 1613, 1615, 1617, 1619, 1621, 1623, 1625});
  fadeControls(850, 851, 854, 855, 0, 0);
  labels({1850, 1851, 1853, 1854});
  valueLabels({1852, 1855});
}

void createFreeObjectsPage() {
  combo(944, 215, 4);
  combo(900, 187, 1);
  textField(943, 207, 14, freeObjectNameBuffer, 31);
  captionButton(901, 215);
  captionButton(903, 215);
  captionButton(902, 215);
  captionToggle(897);
  captionToggle(899);
  knob(904, 1, 1000, 10, 905, 906);
  captionButton(926, 103);
  captionButton(925, 103);
  captionButton(927, 103);
  captionOptions({929, 930, 931, 898}, 79, sectionOf(projectSettings.freeObjectSection));
  knob(907, -10800, 10800, 0, 908, 909);
  knob(910, -5400, 5400, 0, 911, 912);
  knob(913, 0, 10000, 0, 914, 915);
  combo(945, 215, 3);
  knob(916, -180, 180, 0, 917, 918);
  knob(919, -180, 180, 0, 920, 921);
  knob(922, -180, 180, 0, 923, 924);
  labels({1944, 1930, 1929, 1901, 1902, 1903, 1906, 1908, 1910, 1945, 1913, 1915, 1917});
  valueLabels({1904, 1907, 1909, 1911, 1914, 1916, 1918});
}

void createDragAndDropPage() {
  pictureButton(3713, 8);
  combo(3703, 215, 4);
  captionButton(3711, 215);
  captionToggle(3705);
  combo(3700, 212, 2);
  combo(3701, 212, 2);
  pictureButton(3706, 1);
  pictureButton(3712, 1);
  pictureButton(3714, 4);
  captionToggle(3710, 164);
  captionToggle(3707, 164);
  {
    uint8_t* images[6] = {mainThumbStart, mainThumbMiddle, mainThumbEnd,
                          mainThumbStartAlpha, mainThumbMiddleAlpha, mainThumbEndAlpha};
    addScrollBar(mainControls, belowViewX + 8, belowViewY + 200, 200, 10, 0, 3702, 0, 100, 200, 12,
                 3, images, onObjectStripScroll);
  }
  addMainDragArea(belowViewX + 8, belowViewY + 88, 200, 115, 0, 3704, 75,
                  mainControlCallbacks.galleryIdle, mainControlCallbacks.galleryPress);
  labels({3723, 3722});
  labels({3720, 3721}, 100);
}

void createFreeObjectFade() {
  fadeControls(932, 933, 936, 937, 940, 300);
  labels({1921, 1922, 1923, 1924, 1925});
  valueLabels({1926, 1927, 1928});
}

// ---- Texts --------------------------------------------------------------------------------

// The text block of a text page from its base T (4350 stopover text, 4150 free text).
void textBlock(ControlId fontList, ControlId base) {
  combo(fontList, 185, 5);
  pictureButton(base + 8, 8);
  alignmentGroup(base + 5, false);
  halfOptions(base + 9, base + 10, 0);
  for (int32_t k = 0; k < 5; ++k) textField(base + k, 310, 16, textLineBuffers[k], 40);
  captionToggle(base + 17);
  const int16_t index = projectSettings.currentFontStyle;
  const int32_t size = (index >= 0 && index < 10) ? projectSettings.fontStyles[index].fontSize : 100;
  knob(base + 14, 1, 1000, size, base + 15, base + 16);
  captionButton(base + 11, 215);
  captionToggle(base + 12);
  captionButton(base + 13, 215);
  labels({base + 25, base + 23, base + 20, base + 21, base + 22});
  valueLabels({base + 24});
}

void createStopoverTextPage() {
  checkToggle(550);
  textBlock(551, 4350);
  captionOptions({583, 584, 585, 587}, 79, sectionOf(projectSettings.stopoverTextSection));
  knob(565, 0, 359, 0, 566, 567);
  knob(568, 0, 10000, 0, 569, 570);
  knob(571, 0, 10000, 0, 572, 573);
  combo(586, 215, 3);
  knob(574, -180, 180, 0, 575, 576);
  knob(577, -180, 180, 0, 578, 579);
  knob(580, -180, 180, 0, 581, 582);
  labels({1562, 1563, 1564, 1574, 1565, 1566, 1567});
  valueLabels({1568, 1569, 1570, 1571, 1572, 1573});
  combo(554, 215, 4);
  knob(555, 0, 300, 30, 556, 557);
  combo(558, 215, 4);
  knob(559, 0, 300, 30, 560, 561);
  knob(562, 0, 15000, 50, 563, 564);
  labels({1554, 1555, 1559, 1560, 1557});
  valueLabels({1556, 1561, 1558});
}

void createTextStylesPage() {
  combo(715, 215, 5, projectSettings.currentFontStyle);
  captionButton(716, 155);
  captionButton(717, 155);
  labels({1715});
}

void createFreeTextPageHead() {
  combo(952, 215, 1);
  pictureButton(953, 1);
  pictureButton(946, 2);
  pictureButton(954, 4);
  combo(950, 215, 2);
  textBlock(958, 4150);
  captionButton(956, 103);
  captionButton(955, 103);
  captionButton(957, 103);
  captionOptions({980, 981, 982, 3099}, 79, sectionOf(projectSettings.freeTextSection));
  labels({1950});
  knob(961, -10800, 10800, 0, 962, 963);
  knob(964, -5400, 5400, 0, 965, 966);
  knob(967, 0, 10000, 0, 968, 969);
  labels({1961, 1963, 1965});
  valueLabels({1962, 1964, 1966});
  combo(947, 215, 3);
  knob(983, -180, 180, 0, 984, 985);
  knob(986, -180, 180, 0, 987, 988);
  knob(989, -180, 180, 0, 990, 991);
  labels({1947, 1974, 1976, 1978});
  valueLabels({1975, 1977, 1979});
}

void createFreeTextFade() {
  combo(948, 215, 4);
  knob(971, 0, 300, 30, 972, 973);
  combo(949, 215, 4);
  knob(974, 0, 300, 30, 975, 976);
  knob(977, 0, 300, 50, 978, 979);
  labels({1948, 1968, 1949, 1969, 1970});
  valueLabels({1971, 1972, 1973});
}

// ---- Camera -------------------------------------------------------------------------------

void createCameraPointPage() {
  combo(760, 215, 4);
  captionToggle(761, 215, projectSettings.rollMovementOn != 0 ? 1 : 0);
  combo(751, 215, 2);
  combo(752, 215, 9);
  knob(753, 0, 2000, 1000, 754, 755);
  knob(354, 0, 60000, 25, 355, 356);
  knob(357, 0, 15000, 10, 358, 359);
  halfOptions(319, 320, projectSettings.cameraPointSection == 1 ? 1 : 0);
  knob(321, -10800, 10800, 0, 323, 322);
  knob(324, -5400, 5400, 0, 326, 325);
  knob(327, 0, 4645, 1000, 329, 328);
  knob(330, -36000, 36000, 0, 332, 331);
  knob(333, 0, 900, 0, 335, 334);
  knob(336, -900, 900, 0, 338, 337);
  halfOptions(361, 362, projectSettings.sunTimePage == 1 ? 1 : 0);
  checkToggle(360);
  knob(339, 0, 1439, 720, 340, 341);
  knob(342, 0, 364, 181, 343, 344);
  knob(345, 1900, 2100, 2020, 346, 347);
  captionButton(377, 321);
  knob(348, 0, 100, 25, 349, 350);
  knob(351, 0, 100, 25, 352, 353);
  labels({1758, 1761, 1751, 1752, 1753, 1986, 1988, 1321, 1323, 1325, 1327, 1329, 1331, 1513,
          1515, 1517, 1981, 1984});
  valueLabels({1754, 1987, 1989, 1322, 1324, 1326, 1328, 1330, 1332, 1514, 1516, 1518, 1982,
               1985});
}

void createCameraGlobalPage() {
  combo(659, 215, 2);
  labels({1659});
}

// ---- effect groups ------------------------------------------------------------------------

void effectGroup(ControlId b, ControlId l) {
  combo(b, 215, 6);
  combo(b + 1, 215, 2);
  knob(b + 2, -200, 200, 0, b + 3, b + 4);
  combo(b + 5, 215, 2);
  knob(b + 8, -200, 200, 0, b + 6, b + 7);
  combo(b + 9, 215, 2);
  knob(b + 10, -200, 200, 0, b + 11, b + 12);
  combo(b + 20, 215, 2);
  knob(b + 21, -200, 200, 0, b + 22, b + 23);
  knob(b + 24, 0, 10000, 0, b + 25, b + 26);
  combo(b + 30, 215, 2);
  knob(b + 31, -200, 200, 0, b + 32, b + 33);
  knob(b + 34, 0, 200, 0, b + 35, b + 36);
  combo(b + 37, 215, 2);
  combo(b + 40, 215, 2);
  knob(b + 41, -200, 200, 0, b + 42, b + 43);
  knob(b + 44, 0, 10000, 0, b + 45, b + 46);
  for (int32_t o : {0, 1, 2, 4, 5, 7, 8, 20, 21, 23, 30, 31, 33, 35, 40, 41, 43}) label(l + o);
  for (int32_t o : {3, 6, 9, 22, 24, 32, 34, 42, 44}) label(l + o, 93);
}

// ---- Optical FX ---------------------------------------------------------------------------

// Creates the controls of the Optical FX pages: the size knobs, the light and shadow page and the
// orientation guide, each knob with its range, its starting value and its step buttons.
void createOpticalFxPages() {
  knob(250, 1, 1000, 100, 251, 252);
  knob(253, 1, 1000, 100, 254, 255);
  knob(256, 1, 1000, 100, 257, 258);
  labels({1250, 1252, 1254});
  valueLabels({1251, 1253, 1255});
  captionButton(661, 215);
  captionButton(662, 215);
  captionToggle(663);
  captionToggle(667);
  knob(669, 0, 100, 50, 670, 671);
  captionToggle(672);
  knob(673, 0, 100, 20, 674, 675);
  knob(676, 0, 359, 135, 677, 678);
  knob(679, 0, 100, 50, 680, 681);
  labels({1661, 1662, 1663, 1666, 1668, 1670, 1671, 1673, 1675});
  valueLabels({1669, 1672, 1674, 1676});
  combo(682, 215, 3);
  knob(683, 0, 100, 15, 685, 684);
  knob(686, 0, 100, 75, 688, 687);
  knob(689, 0, 100, 75, 691, 690);
  knob(692, 0, 100, 100, 694, 693);
  combo(860, 215, 16);
  combo(861, 215, 3);
  knob(862, 0, 100, 15, 864, 863);
  knob(865, 0, 100, 75, 867, 866);
  knob(868, 0, 100, 75, 870, 869);
  labels({1678, 1679, 1681, 1683, 1685, 1860, 1861, 1863, 1866, 1869});
  valueLabels({1680, 1682, 1684, 1686, 1864, 1867, 1870});
  captionToggle(668);
  captionToggle(695);
  captionToggle(2710);
  captionToggle(696);
  knob(4516, 1, 2000, 1000, 4518, 4517);
  knob(4519, 0, 359, 90, 4521, 4520);
  captionToggle(4525);
  combo(697, 215, 3);
  knob(4522, 1, 200, 100, 4524, 4523);
  checkToggle(2700);
  knob(2701, 0, 100, 50, 2703, 2702);
  knob(2704, 0, 100, 50, 2706, 2705);
  checkToggle(698);
  combo(699, 215, 3);
  knob(4513, 1, 1000, 100, 4515, 4514);
  knob(4500, 0, 359, 0, 4502, 4501);
  knob(4503, 0, 179, 0, 4505, 4504);
  knob(4506, 0, 359, 75, 4508, 4507);
  knob(4509, 0, 1000, 50, 4512, 4510);
  labels({1667, 1687, 3719, 3715, 3717, 1688, 7510, 7512, 7516, 1689, 7514, 1690, 7508, 7500,
          7502, 7504, 7506});
  valueLabels({3716, 3718, 7515, 7511, 7513, 7509, 7501, 7503, 7505, 7507});
}

// ---- Tools --------------------------------------------------------------------------------

void createToolsPages() {
  combo(771, 215, 2);
  captionButton(770, 315, 28);
  labels({1771});
  combo(780, 215, 2);
  for (ControlId id : {783, 784, 785}) captionToggle(id, 215, 1);
  combo(781, 215, 10, 0);
  combo(782, 215, 10, 1);
  captionButton(787, 315);
  labels({1780, 1783, 1784, 1785, 1781, 1782});
}

// ---- Rovi Zidizo --------------------------------------------------------------------------

// Creates the controls of the Rovi Zidizo panel (stages, line, transport, text, object, compass
// and globe groups) and of its camera column beside the view.
void createEasyAssistPanel() {
  pictureButton(5011, 8);
  combo(5000, 157, 50);
  pictureButton(5001, 1);
  pictureButton(5002, 4);
  knob(5003, 12, 60000, 250, 5005, 5004);
  {
    // The picture toggle shows the shared picture-toggle storage.
    uint8_t* images[6];
    for (int k = 0; k < 6; ++k) images[k] = pictureToggleStorage[k];
    addToggle(mainControls, gx(14), panelY + 95, 28, 24, Fade, 5006, 0, images, nullptr);
    const uint8_t* pictures[6];
    for (int k = 0; k < 6; ++k) pictures[k] = icons28[(Play + 9) % 16][k % 3];
    buildIconToggleImages(mainControls, ctl::EasyBrakeAndAccelerateSwitch, pictures, 8);
  }
  pictureButton(5007, 1);
  pictureButton(5008, 2);
  pictureButton(5009, 4);
  captionToggle(5010);
  label(6000, 115, 24);
  label(6001, 115, 24);
  label(6002, 93, 24);
  // The caption beside the easing switch runs to the right on an empty row: its rectangle
  // reaches the group box's edge, so the whole text is drawn (and erased) in every language.
  label(6003, 270, 24, TextLeft);
  checkToggle(5100);
  combo(5101, 215, 36);
  buildIconComboImages(5101, lineShapes, 36);
  captionButton(5102, 106);
  captionButton(5103, 106);
  label(6100, 115, 24);
  label(6101, 115, 24);
  checkToggle(5200);
  captionButton(5201, 215);
  combo(5202, 215, 4);
  combo(5203, 215, 7);
  combo(5204, 215, 3);
  knob(5205, 1, 1000, 100, 5206, 5207);
  label(6200, 115, 24);
  label(6201, 115, 24);
  label(6202, 93, 24);
  checkToggle(5400);
  captionButton(5401, 215);
  combo(5402, 215, 6);
  combo(5403, 215, 13);
  checkToggle(5300);
  alignmentGroup(5301, true);
  textField(5304, 177, 14, easyTextBuffer, 31);
  pictureButton(5615, 8);
  combo(5305, 215, 4);
  combo(5306, 215, 13);
  label(6300, 115, 24);
  label(6301, 115, 24);
  // The column beside the 3D view.
  {
    uint8_t* none[6] = {};
    const int32_t r = belowViewX + belowViewWidth, t = belowViewY;
    addOptionButton(mainControls, r - 333, t + 20, 161, 24, Fade, 5450, 1, 0, 2, none, nullptr);
    addOptionButton(mainControls, r - 172, t + 20, 161, 24, Fade, 5451, 0, 1, 2, none, nullptr);
  }
  combo(5460, 230, 9, projectSettings.easyAssistCompassPreset);
  combo(5461, 230, 5, projectSettings.easyAssistGlobePreset);
  moveControl(belowViewX + 10, belowViewY + 72, 5460);
  moveControl(belowViewX + 10, belowViewY + 100, 5461);
  knob(5600, 1, 10000, 15, 5602, 5601);
  knob(5603, 1, 1000, 100, 5605, 5604);
  knob(5612, 1, 1000, projectSettings.fontStyles[0].fontSize, 5614, 5613);
  knob(5609, 0, 10000, 0, 5611, 5610);
  const int32_t orientationStyles[3] = {1, 2, 4};
  for (int32_t i = 0; i < 3; ++i)
    pictureSwitch(OptionButton, 5606 + i, 0, 0, 28, 24, orientationStyles[i], i == 0 ? 1 : 0, i, 3);
  combo(5616, 215, 5);
  captionToggle(5617, 215, 1);
  combo(5500, 215, 3);
  for (ControlId id : {6600, 6602, 6604}) label(id, 115, 24);
  for (ControlId id : {6601, 6603, 6605, 6607}) label(id, 93, 24);
  for (ControlId id : {6609, 6610, 6501}) label(id, 115, 23);
}

// Pointers into the shared skin storage, which no control owns.
bool isSharedImage(const void* p) {
  auto inside = [p](const void* base, size_t bytes) {
    const uint8_t* b = static_cast<const uint8_t*>(base);
    const uint8_t* q = static_cast<const uint8_t*>(p);
    return q >= b && q < b + bytes;
  };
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

int32_t createMainControls() {
  if (!mainControls) mainControls = newControlList(mainControlCapacity);
  if (!mainControls) return -1;
  tabRowYSource = &topBarY;
  ownTextBuffers.clear();
  createBars();
  createWaypointPage();
  createLineSectionPage();
  createStopoverObjectPage();
  effectGroup(3200, 4200);
  createHeadObjectPage();
  effectGroup(3400, 4400);
  createStopoverTextPage();
  effectGroup(3300, 4300);
  createCameraPointPage();
  createLineGlobalPage();
  createTextStylesPage();
  createFreeObjectsPage();
  createDragAndDropPage();
  createFreeObjectFade();
  effectGroup(3000, 4000);
  createFreeTextPageHead();
  effectGroup(3100, 4100);
  createFreeTextFade();
  createOpticalFxPages();
  createCameraGlobalPage();
  createToolsPages();
  createEasyAssistPanel();
  // The caption labels of the panel's first column reach under the frames of its boxes (at 8,
  // a few pixels wide): their texts keep to the inside of the frame.
  labelTextLeftLimit = [](const ControlList* list, const Control& label) {
    return list == mainControls && label.x == panelX ? panelX + captionTextInset : label.x;
  };
  setOwnControlCaptions();
  setControlCaptions();
  setFontColour(captionFont, uint32_t(captionColour()[0]) << 16 |
                                 uint32_t(captionColour()[1]) << 8 | captionColour()[2]);
  for (ControlId id : {450, 451, 452, 453, 458, 460, 464, 461, 462, 457}) showControl(mainControls, id, 1);
  setBarTooltips();
  return mainControls->count;
}

void setOwnControlCaptions() {
  if (!mainControls) return;
  // The images are allocated by the first build and drawn over by every later one.
  buildSideIconButtonImages(mainControls, ctl::DragDropColorButton, textOf(txt::ChooseColor));
  // One caption for both states: the toggle's state is the object's, shown by the text colour.
  buildTwoCaptionToggleImages(mainControls, ctl::DragDropLinkSwitch, textOf(txt::Particle_489), textOf(txt::Particle_489), nullptr);
  buildTwoCaptionToggleImages(mainControls, ctl::DragDropLastUsedSwitch, textOf(txt::GPSCoordinates_501), textOf(txt::GPSCoordinates_501), nullptr);
  buildTwoCaptionToggleImages(mainControls, ctl::DragDropFavoriteSwitch, textOf(txt::OriginalSize), textOf(txt::OriginalSize), nullptr);
  // The Tools take-along switches show their state lamp beside Off and On, as every other
  // Off/On switch of the panel does.
  for (ControlId id : {783, 784, 785})
    buildTwoCaptionToggleImages(mainControls, id, textOf(txt::Off_83), textOf(txt::On_82), toggleLampPictures());
  // The pack chooser ends with the favourites and last-used rows, named in the language.
  buildPackChooser();
}

void detachTextFields() {
  if (!mainControls) return;
  for (const OwnTextBuffer& own : ownTextBuffers) {
    Control* c = controlById(mainControls, own.id);
    if (c && c->text != own.buffer) {
      c->text = own.buffer;
      c->capacity = own.capacity;
      own.buffer[own.capacity - 1] = 0;
    }
  }
}

void freeMainControls() {
  if (!mainControls) return;
  freeControlCaptions();
  std::set<void*> owned;
  for (int32_t i = 0; i < mainControls->count; ++i) {
    Control& c = mainControls->items[i];
    uint8_t* images[7] = {c.normalOff, c.hoverOff, c.pressedOff, c.normalOn,
                          c.hoverOn,   c.pressedOn, c.alpha};
    for (uint8_t* image : images)
      if (image && !isSharedImage(image)) owned.insert(image);
    if (c.valueTable) owned.insert(c.valueTable);
  }
  for (void* p : owned) std::free(p);
  for (auto& set : alignmentImages)
    for (auto& image : set) image = nullptr;
  freeControlList(mainControls);
  mainControls = nullptr;
}

// The start-up wiring check watches this hook.
TLV_REGISTER_HOOK(mainControlCallbacks)
