// The value-changed handlers of the side panel's, the Rovi Zidizo panel's and the top bar's
// rotary knobs: each applies the new value to the project at once, records the undo step and
// redraws the knob's value label.
#pragma once

#include <cstdint>

#include "gui/control_access.h"

// The handler of a knob of the main window, or null for a knob without one.
KnobCallback panelKnobHandler(int32_t knob);

// A knob's step button: moves the knob by `delta` within its range, redraws it and calls its
// handler with the new value (nothing when the knob is missing or already at the bound).
void stepPanelKnob(int32_t knob, int32_t delta);

// Sets a knob after undo restored its value, redrawing it; the two stage-time knobs (7004, 5003)
// also redraw their timecode label. Records nothing.
void restoreKnobValue(int32_t knob, int32_t value);

// The size in percent that the next head, stopover or free object gets; the three object-size
// knobs write it. Lives for the run, starts at 100.
extern int32_t nextObjectSize;

// ---- knobs that only store one value ----------------------------------------------------------

// Where a plain knob's value goes.
enum class KnobHolder : uint8_t {
  freeObject,      // freeObjects[currentFreeObject], byte offset
  freeText,        // freeTexts[currentFreeText], byte offset
  waypoint,        // the current waypoint of the current slot, byte offset
  headTrack,       // the current waypoint's key in key track `offset` of the current slot
  settings,        // projectSettings, byte offset
  routeStage,      // the duration of the current stage of the current route
  easyStage,       // the duration of the current Rovi Zidizo stage
  easyStageStart,  // the waypoint that starts the current Rovi Zidizo stage, byte offset
};
enum class KnobWidth : uint8_t { int16, uint16, int32, float64 };
// How the value label shows the value.
enum class KnobFormat : uint8_t { percent, degrees, hundredths, tenths, timecode, percentOrOff };
// What a plain knob does beside its store.
enum class KnobExtra : uint8_t { none, nextObjectSize, dofStrength, dofFocalLength };

// One plain knob: its control, range and initial value as the main window creates it (initial
// -1 for the Rovi Zidizo font size, which starts at the first font style's size), its value
// label, its undo code, its field and whether it re-renders the view.
struct PatternKnob {
  const char* name;
  int32_t knob, minimum, maximum, initial;
  int32_t label;
  int32_t undo;
  KnobHolder holder;
  int32_t offset;
  KnobWidth width;
  KnobFormat format;
  bool view;
  KnobExtra extra;
};

// The table of every plain knob (122 rows); null-free, in a fixed order.
const PatternKnob* patternKnobs(int32_t& count);
// The row of a knob, or null.
const PatternKnob* patternKnobOf(int32_t knob);
// Runs a plain knob's steps: undo, store, label, view. Without the edited item (no current
// waypoint, free object or free text) nothing is recorded or stored; the label still follows.
void applyPatternKnob(const PatternKnob& row, int32_t value);

// ---- camera and view knobs ----------------------------------------------------------------------

void setCameraLongitude(Control* controls, int32_t id, int32_t value);
void setCameraLatitude(Control* controls, int32_t id, int32_t value);
void setCameraZoom(Control* controls, int32_t id, int32_t value);
void setCameraAzimuth(Control* controls, int32_t id, int32_t value);
void setCameraPitch(Control* controls, int32_t id, int32_t value);
void setCameraHorizon(Control* controls, int32_t id, int32_t value);
void setSunTime(Control* controls, int32_t id, int32_t value);
void setSunDate(Control* controls, int32_t id, int32_t value);
void setSunYear(Control* controls, int32_t id, int32_t value);
void setCameraAccelerationDistance(Control* controls, int32_t id, int32_t value);
void setCameraBrakingDistance(Control* controls, int32_t id, int32_t value);
void setCameraArrivalTime(Control* controls, int32_t id, int32_t value);
void setCameraPause(Control* controls, int32_t id, int32_t value);
void setZoomCorrection(Control* controls, int32_t id, int32_t value);
void setViewZoom(Control* controls, int32_t id, int32_t value);
void setRouteMarkerSize(Control* controls, int32_t id, int32_t value);
void setFreeObjectLongitude(Control* controls, int32_t id, int32_t value);
void setFreeObjectLatitude(Control* controls, int32_t id, int32_t value);
void setFreeTextLongitude(Control* controls, int32_t id, int32_t value);
void setFreeTextLatitude(Control* controls, int32_t id, int32_t value);

// The change callback of the camera strip's scroll bar 218: redraws the strip at the new position.
void onTimelineScroll();

// The zoom percentage a zoom knob value shows: 0 at 0, 100 at 4645.
double zoomKnobPercent(int32_t value);

// ---- line and size knobs --------------------------------------------------------------------------

void setLineSize(Control* controls, int32_t id, int32_t value);
void setLineBodyHeight(Control* controls, int32_t id, int32_t value);
void setLineBodyWidth(Control* controls, int32_t id, int32_t value);
void setLineObjectDistance(Control* controls, int32_t id, int32_t value);
void setFreeTextFontSize(Control* controls, int32_t id, int32_t value);
void setStopoverTextFontSize(Control* controls, int32_t id, int32_t value);
// The Rovi Zidizo line size and text height knobs: record the undo step, then apply.
void onEasyAssistLineSizeKnob(Control* controls, int32_t id, int32_t value);
void onEasyAssistTextHeightKnob(Control* controls, int32_t id, int32_t value);
// Apply a Rovi Zidizo line size or text height without recording (undo calls these after it
// restored the old value).
void setEasyAssistLineSize(int32_t value);
void setEasyAssistTextHeight(int32_t value);

// The object distance of a line style for a line size (thousandths) and line kind.
int32_t lineObjectDistanceFor(int32_t lineSize, int32_t lineKind);
