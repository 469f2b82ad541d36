// The "Realtime preview" panel: a modal panel in the main window whose video area is the 3D
// view, with a transport row (first, -10, -1, play, +1, +10, last, in mark, play range, out
// mark), a progress bar that seeks, and a playback thread that follows the wall clock. The
// preview button (460) opens it after the project's camera and routes are set for it, and puts
// the editor's view back when it closes.
#include <algorithm>
#include <atomic>
#include <cstdint>

#include "animation/animation.h"
#include "app/app.h"
#include "app/preview_commands.h"
#include "app/ui_services.h"
#include "app/view_area.h"
#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/message_box.h"
#include "globe/earth.h"
#include "globe/editor_view.h"
#include "globe/preview_player.h"
#include "globe/scene_settings.h"
#include "globe/view_picks.h"
#include "globe/viewpoint.h"
#include "gui/control_access.h"
#include "gui/control_drawing.h"
#include "gui/control_images.h"
#include "gui/dialog_observer.h"
#include "gui/dialog_wait.h"
#include "gui/event_fetch.h"
#include "gui/gui_font.h"
#include "gui/gui_window.h"
#include "gui/panel_drawing.h"
#include "gui/pixel_drawing.h"
#include "gui/skin_atlas.h"
#include "gui/text_tables.h"
#include "gui/toolkit.h"
#include "gui/value_format.h"
#include "gui/view_lock.h"
#include "mainwindow/mainwindow.h"
#include "model/model.h"
#include "routes/route_objects.h"

std::atomic<int32_t> playerActive{0};

namespace {

constexpr int32_t idCancel = 101, idTitle = 102, idTimecode = 103;
constexpr int32_t idFirst = 120, idBack10 = 121, idBack1 = 122, idPlay = 123, idForward1 = 124,
                  idForward10 = 125, idLast = 126, idInMark = 127, idPlayRange = 128,
                  idOutMark = 129;
constexpr int32_t keyLeft = 37, keyRight = 39;
constexpr int32_t charCtrlP = 16, charPlus = 43, charMinus = 45, charI = 105, charO = 111,
                  charP = 112;

struct Player {
  ControlList* list = nullptr;
  PlayerGeometry g;
  int32_t len = 2;
  bool barDrag = false;
  int32_t lastSeekPointerX = -1;
  int32_t closeRequested = -1;
  PreviewPlayback playback;
  // The transport pictures as RGBA (28 x 24), one per state.
  uint8_t pictures[10][3][28 * 24 * 4];
};
Player* player = nullptr;

void repaint() {
  if (mainWindow && windowDirty) flushWindow(mainWindow);
}

// What the player shows is the film: no waypoint markers, no highlighted or hovered object.
// Every way into the player (the button, p, Ctrl+P) passes here; the caller highlights the
// current route again after the panel has closed.
void hideEditingMarkers() {
  highlightAllRoutes(0);
  if (TLV::ViewInteraction* vi = interaction()) {
    TLV::selectObject(*vi, nullptr);
    TLV::hoverObject(*vi, nullptr);
  }
}

// Evaluates and renders one frame through the animation camera. A frame already being
// evaluated (cameraViewRender set) is not started twice; the test is made under the lock.
// Called by the playback's thread frame after frame: it lets the GUI thread have the lock
// between two frames, so that the player's buttons answer during a playback on a slow machine.
void showPlayerFrame(int32_t frame) {
  ViewLockGuard lock(ViewLockTurn::AfterWaiters);
  if (cameraViewRender != 0) return;
  shownFrame = frame;
  cameraViewRender = 1;
  // A preview frame: the overlays that only the previews show (the safe-area frame) are built.
  previewRenderActive = 1;
  setAnimationFrame(frame * 2, 0);
  if (frame == 0) setAnimationFrame(0, 0);
  cameraViewRender = 0;
  renderViewFrame(nullptr, 0, 0, 0, 0, false);
  previewRenderActive = 0;
  notifyPreviewFrameShown(frame);
}

// Draws the shown frame again, as it stands, with the map tiles that have arrived since: a frame
// sought while its tiles were still loading is completed without being shown anew.
void redrawPlayerFrame() {
  ViewLockGuard lock;
  if (cameraViewRender != 0) return;
  previewRenderActive = 1;
  renderViewFrame(nullptr, 0, 0, 0, 0, false);
  previewRenderActive = 0;
}

void drawTimecode() {
  Player& p = *player;
  const uint8_t* pieces[8];
  box8.clockwise(pieces);
  drawBox(mainWindow, p.g.x + 17, p.g.y + p.g.windowHeight - 36, 75, 20, 8, listFillColour[0],
          listFillColour[1], listFillColour[2], 1, pieces);
  char16_t text[16] = {};
  formatTimecode(shownFrame, text);
  drawCaption(mainWindow, p.list, idTimecode, text, timecodeFont.face ? timecodeFont : valueFont);
}

// The bar (the style's ramp up to the shown frame, the list colour after it) and the time code.
void drawPlayerProgress() {
  ViewLockGuard lock(ViewLockTurn::AfterWaiters);
  Player& p = *player;
  if (!mainWindow) return;
  ProgressBarStyle style;
  style.strip = progressRamp;
  style.stripRows = 10;
  std::copy(listFillColour, listFillColour + 3, style.rest);
  const double percent = shownFrame * 100.0 / p.len;
  drawProgressBar(p.g.x + 18, p.g.y + p.g.videoHeight + 79, p.g.videoWidth - 4, 10, 0, style,
                  static_cast<float>(percent));
  drawTimecode();
  windowDirty = 1;
}

void drawMarks() {
  Player& p = *player;
  const int32_t y = p.g.y + p.g.videoHeight + 66;
  drawTrackBackground(p.g.x + 12, p.g.y + p.g.videoHeight + 65, p.g.videoWidth + 8, 10);
  blitImage(mainWindow, inMarkPicture, p.g.x + markIn * (p.g.videoWidth - 4) / p.len + 12, y, 6, 8,
            BlitArgbBlend, nullptr);
  blitImage(mainWindow, outMarkPicture, p.g.x + (p.g.videoWidth - 4) * markOut / p.len + 18, y, 6,
            8, BlitArgbBlend, nullptr);
}

void seek(int32_t frame) {
  showPlayerFrame(std::clamp(frame, 0, player->len));
  drawPlayerProgress();
}

// The frame under pointer column x of the bar (c clamped to 0 ... limit).
int32_t frameAtBar(int32_t x, int32_t limit) {
  const Player& p = *player;
  const int32_t c = std::clamp(x - p.g.x - 14, 0, limit);
  return static_cast<int32_t>(int64_t(p.len) * c / std::max(p.g.videoWidth, 1));
}

bool overBar(int32_t x, int32_t y) {
  const Player& p = *player;
  return x >= p.g.x + 14 && x < p.g.x + 14 + p.g.videoWidth && y >= p.g.y + p.g.videoHeight + 78 &&
         y < p.g.y + p.g.videoHeight + 88;
}

// Redraws every route as the editor shows it: complete, or at time 0 with the fade-off on.
void redrawRoutesAfterPlayback() {
  ViewLockGuard lock;
  drawOtherRoutesInFull();
  const int32_t slot = projectSettings.currentSlot;
  if (slot >= 0 && slot < 10 && routeObjectOf(slot))
    drawRouteAt(slot, projectSettings.lineFadeoffOn ? 0.0 : 20000.0);
}

// The player's wait: every event comes back (its ticks, keys and the pointer over the bar drive
// it), and the program's quit request ends it. The player draws the view itself.
DialogWait playerWait() {
  DialogWait wait;
  wait.quitRequested = dialogQuitRequested;
  wait.everyEvent = true;
  return wait;
}

bool isButton(const GuiEvent& e, int32_t id) {
  Player& p = *player;
  if (e.kind != EventLeftUp || e.index < 0 || e.index >= p.list->count) return false;
  const Control& c = p.list->items[e.index];
  return c.kind == Button && c.id == id;
}

// Plays the whole animation (marked 0) or the marked range until the user stops it; events
// other than the stops are ignored while playing.
void startPlayback(int32_t marked) {
  Player& p = *player;
  const int32_t first = marked ? markIn : 0;
  const int32_t last = marked ? markOut : p.len;
  PreviewPlayback::Callbacks cb;
  cb.showFrame = showPlayerFrame;
  cb.drawProgress = drawPlayerProgress;
  cb.finished = redrawRoutesAfterPlayback;
  p.playback.start(first, last, projectSettings.frameRate, cb);
  const DialogWait wait = playerWait();
  GuiEvent e;
  while (waitForDialogEvent(p.list, e, wait)) {
    if (isButton(e, idCancel)) {
      p.closeRequested = 1;
      break;
    }
    if (isButton(e, idPlay) || isButton(e, idPlayRange) ||
        (e.kind == EventChar && (e.value == charCtrlP || e.value == charP)))
      break;
    ViewLockGuard lock;
    repaint();
  }
  p.playback.stop();
  repaint();
  notifyPreviewPlaybackStopped();
}

void setInMark() {
  setPlayerInMark(shownFrame, player->len);
  drawMarks();
}

void setOutMark() {
  setPlayerOutMark(shownFrame, player->len);
  drawMarks();
}

// One event of the open player: dragging along the progress bar seeks, the transport buttons
// and keys step, play and set the marks, and Cancel asks the panel to close.
void onPlayerEvent(const GuiEvent& e) {
  Player& p = *player;
  const int32_t px = mainWindow->pointerX, py = mainWindow->pointerY;
  switch (e.kind) {
    case EventMouseMove:
      if (p.barDrag && px != p.lastSeekPointerX) {
        seek(frameAtBar(px, p.g.videoWidth));
        p.lastSeekPointerX = px;
      }
      break;
    case EventLeftDown:
      if (overBar(px, py)) {
        seek(frameAtBar(px, p.g.videoWidth - 1));
        p.lastSeekPointerX = px;
        p.barDrag = true;
      }
      break;
    case EventLeftUp:
      if (p.barDrag) {
        p.barDrag = false;
        if (px != p.lastSeekPointerX && overBar(px, py)) seek(frameAtBar(px, p.g.videoWidth - 1));
      }
      if (e.index < 0 || e.index >= p.list->count || p.list->items[e.index].kind != Button) break;
      switch (p.list->items[e.index].id) {
        case idCancel: p.closeRequested = 1; break;
        case idFirst: seek(0); break;
        case idBack10: seek(shownFrame <= 9 ? 0 : shownFrame - 10); break;
        case idBack1: if (shownFrame > 0) seek(shownFrame - 1); break;
        case idPlay: startPlayback(0); break;
        case idForward1: if (shownFrame + 1 <= p.len) seek(shownFrame + 1); break;
        case idForward10: seek(std::min(p.len, shownFrame + 10)); break;
        case idLast: seek(p.len); break;
        case idInMark: setInMark(); break;
        case idPlayRange: startPlayback(1); break;
        case idOutMark: setOutMark(); break;
        default: break;
      }
      break;
    case EventKeyDown:
      if (e.value == keyRight && shownFrame + 1 <= p.len) showPlayerFrame(shownFrame + 1);
      if (e.value == keyLeft && shownFrame > 0) showPlayerFrame(shownFrame - 1);
      drawPlayerProgress();
      break;
    case EventChar:
      if (e.value == charCtrlP) startPlayback(1);
      else if (e.value == charPlus) seek(std::min(p.len, shownFrame + 10));
      else if (e.value == charMinus) seek(shownFrame <= 9 ? 0 : shownFrame - 10);
      else if (e.value == charI) setInMark();
      else if (e.value == charO) setOutMark();
      else if (e.value == charP) startPlayback(0);
      break;
    default:
      break;
  }
}

// One event of the open panel, then the tile catch-up of a stopped player and the repaint.
void handlePlayerEvent(const GuiEvent& e) {
  onPlayerEvent(e);
  // A stopped player draws nothing by itself: while tiles of the shown frame are still
  // loading, each timer tick draws it again, so that a slow machine's picture fills in.
  if (e.kind == EventTimer && !player->playback.running() && globeScene &&
      globeScene->pendingTileRequests() != 0)
    redrawPlayerFrame();
  repaint();
}

// The transport pictures of the skin sheet (28 x 32 RGB) as the 28 x 24 RGBA pictures the icon
// buttons draw over their base: the middle rows, opaque.
void makeTransportPictures(Player& p) {
  for (int t = 0; t < 10; ++t)
    for (int s = 0; s < 3; ++s)
      for (int r = 0; r < 24; ++r)
        for (int c = 0; c < 28; ++c) {
          const uint8_t* from = transportButtons[t][s] + ((r + 4) * 28 + c) * 3;
          uint8_t* to = p.pictures[t][s] + (r * 28 + c) * 4;
          to[0] = from[0], to[1] = from[1], to[2] = from[2], to[3] = 255;
        }
}

bool buildPanel(Player& p) {
  ControlList* list = newControlList(25);
  if (!list) return false;
  p.list = list;
  const PlayerGeometry& g = p.g;
  const int32_t X = g.x + g.videoWidth / 2, R = g.y + g.windowHeight - 40;
  addLabel(list, g.x + 20, g.y + 8, 262, 26, TextLeft, idTitle);
  addLabel(list, g.x + 17, g.y + g.windowHeight - 35, 75, 20, TextCentre, idTimecode);
  addButton(list, g.x + g.windowWidth - 115, R, 93, 24, Fade, idCancel, nullptr, nullptr, nullptr,
            nullptr);
  const int32_t offsets[10] = {-140, -112, -84, -56, -28, 0, 28, 84, 112, 140};
  for (int i = 0; i < 10; ++i)
    addButton(list, X + offsets[i], R, 28, 24, Fade, idFirst + i, nullptr, nullptr, nullptr,
              nullptr);
  buildCaptionButtonImages(list, idCancel, textOf(txt::Cancel_65));
  makeTransportPictures(p);
  for (int i = 0; i < 10; ++i) {
    const int32_t id = idFirst + i;
    const int32_t style = (id == idFirst || id == idInMark) ? 1 : (id == idLast || id == idOutMark) ? 4 : 2;
    const uint8_t* const pics[3] = {p.pictures[i][0], p.pictures[i][1], p.pictures[i][2]};
    buildIconButtonImages(list, id, pics, style);
  }
  for (int32_t i = 0; i < list->count; ++i) showControl(list, list->items[i].id, 1);
  return true;
}

void drawPanelFrame(Player& p) {
  const PlayerGeometry& g = p.g;
  drawDialogPanel(g.x, g.y, g.windowWidth, g.windowHeight);
  drawInnerPanel(g.x + 10, g.y + 41, g.windowWidth - 22, g.videoHeight + 16);
  drawInnerPanel(g.x + 10, g.y + g.videoHeight + 61, g.windowWidth - 22, 64);
  drawCaption(mainWindow, p.list, idTitle, textOf(txt::RealtimePreview), titleFont);
  drawTimecode();
  drawControlImage(mainWindow, p.list, idCancel);
  drawControls(p.list);
}

}  // namespace

int32_t openRealtimePreview(int32_t key, int32_t areaWidth, int32_t areaHeight) {
  if (!mainWindow || player) return -1;
  ProjectSettings& ps = projectSettings;
  pushOverlay();
  Player* created = new Player;
  player = created;
  Player& p = *created;
  p.g = playerGeometry(ps.frameWidth, ps.frameHeight, ps.pixelAspectKind, areaWidth, areaHeight,
                       layoutX);
  if (!buildPanel(p)) {
    showButtonInitError();
    delete created;
    player = nullptr;
    popOverlay(0);
    return -1;
  }
  p.len = playerLength(animationLength());
  drawPanelFrame(p);
  placeView(p.g.x + 18, p.g.y + 49, p.g.videoWidth, p.g.videoHeight, 0);
  repaint();

  const int16_t savedTab = ps.mainTab;
  ps.mainTab = cameraTab;
  hideEditingMarkers();
  outputRenderActive = 1;
  playerActive.store(1);
  const int32_t savedModal = modalDialogOpen;
  modalDialogOpen = 0;

  normalisePlayerMarks(p.len);
  drawMarks();
  shownFrame = 0;
  showPlayerFrame(0);
  drawPlayerProgress();
  repaint();
  notifyDialogShown(DialogKind::RealtimePreview, p.list);

  // A start key plays at once, as if it had been typed into the open panel.
  if ((key == charCtrlP || key == charP) && !dialogQuitRequested()) {
    GuiEvent typed;
    typed.kind = EventChar;
    typed.value = key;
    handlePlayerEvent(typed);
  }
  const DialogWait wait = playerWait();
  GuiEvent e;
  while (p.closeRequested == -1 && waitForDialogEvent(p.list, e, wait)) handlePlayerEvent(e);
  p.playback.stop();

  const int32_t result = p.closeRequested;
  freeDialogList(p.list);
  p.list = nullptr;
  ps.mainTab = savedTab;
  modalDialogOpen = savedModal;
  playerActive.store(0);
  outputRenderActive = 0;
  delete created;
  player = nullptr;
  popOverlay(0);
  repaint();
  return result;
}

bool onPreviewCommand(int32_t kind, int32_t id) {
  if (kind != Button || id != ctl::PreviewProject) return false;
  ProjectSettings& p = projectSettings;
  if (slotPointCount(10) == 0) {
    showMessageBox(textOf(txt::ThisFunctionIsNotAvailableFirst), 9, areaWidth(), areaHeight());
    return true;
  }
  recomputeTiming();
  stopSceneClock();
  hideEditingMarkers();
  openRealtimePreview(0, areaWidth(), areaHeight());
  drawOtherRoutesInFull();
  highlightRoute(p.currentSlot);
  restartObjectAnimations();
  if (p.mainTab == cameraTab) {
    evaluateCameraNow();
  } else {
    setViewpointClamped(p.savedViewLatitude, p.savedViewLongitude, p.savedViewDistance,
                        p.savedViewHeading, p.savedViewPitch, p.savedViewRoll, true);
  }
  startSceneClock();
  placeView(viewX, viewY, viewWidth, viewHeight, 0);
  refreshSidePanel();
  invalidateView();
  if (p.mainTab == cameraTab) {
    cameraViewRender = 1;
    refreshView(0);
    cameraViewRender = 0;
  } else {
    refreshView(0);
  }
  return true;
}
