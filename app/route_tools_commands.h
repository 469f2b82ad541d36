// The commands of the Route and Tools tabs (route choice, stages, waypoint timing, the route
// line, places and GPS tracks as waypoints, inverting and copying routes) and the dialogs they open.
#pragma once

#include <cstdint>

struct PlaceSelection;

// The dialogs the commands open, each the real dialog over the main window by default (tests
// answer them instead).
struct RouteToolsDialogs {
  // A message box with a UI text; the box's answer (1, 9, 2, 4 or -1).
  int32_t (*messageBox)(int textNumber, int32_t flags);
  // The place search; the chosen place or null. *createText receives the state of the
  // "Create text at stopover point" switch.
  PlaceSelection* (*placeSearch)(int32_t flags, int32_t* createText);
  // The colour requester on a colour (0xAARRGGBB); non-zero when the user chose one.
  int32_t (*chooseColour)(uint32_t* colour, int32_t flags);
  // The GPS import command (file dialog, reading, options dialog, import); its result.
  int32_t (*gpsImport)(int32_t areaWidth, int32_t areaHeight);
};
extern RouteToolsDialogs routeToolsDialogs;
void resetRouteToolsDialogs();

// Stores a longitude so that it differs from the previous waypoint's by less than half a turn,
// keeping the previous one's whole turns (170 then -179 gives 181; 370 then 20 gives 380).
double unwrapLongitude(double previous, double longitude);

// The command groups of the tabs; each returns true when (kind, id) is one of its controls.
bool onRouteStageCommand(int32_t kind, int32_t id);
bool onRouteLineCommand(int32_t kind, int32_t id);
bool onRoutePlaceCommand(int32_t kind, int32_t id);
bool onToolsCommand(int32_t kind, int32_t id);
