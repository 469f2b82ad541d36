// Route samples (position, step length and heading at every time unit of a route), the line
// points about 38 m apart with their terrain heights, and the route line that every evaluated
// field rebuilds as curve points of the route object.
#pragma once

#include <cstdint>
#include <vector>

#include "scene/itinerary.h"

struct RouteSample {
  double longitude, latitude, elevation;
};

struct LinePoint {
  double longitude, latitude;
  double elevation;    // -10,000: not looked up yet
  double pauseOffset;  // time units of the pauses and stops passed before the point
  double pathLength;   // metres from the route start
  double routeTime;    // time units
  uint8_t style;       // line-style slot, 255 for none
};

constexpr double kLinePointSpacing = 38.14697265625;
constexpr double kNoElevation = -10000.0;

// 1 once the samples and line points of the slot are built; 0 rebuilds them at the next field.
extern int32_t routeSamplesBuilt[10];
// The index of the last line point the line update drew in the current call.
extern int32_t lastDrawnLinePoint;

// Line bodies the route editor builds for each line style in use: set 0 travelled, 1 travelled
// second object, 2 ahead, 3 ahead second object; entry block x 50 + style for blocks 0..9 of
// 16,000 curve points. defaultLineBodies: the white preview of the route ahead, one per block.
extern TLV::Itinerary::StyleImplementation* lineBodies[4][500];
extern TLV::Itinerary::StyleImplementation* defaultLineBodies[10];

// The samples of a slot (20,002 entries once built; entry t holds the position at t - 1), the
// step lengths and headings (20,001 entries), and the line points.
const std::vector<RouteSample>& routeSamples(int32_t slot);
const std::vector<double>& routeStepLengths(int32_t slot);
const std::vector<double>& routeHeadings(int32_t slot);
const std::vector<LinePoint>& routeLinePoints(int32_t slot);

// Builds the samples, step lengths and headings of projectSettings.currentSlot.
void sampleRouteUnits();
// Builds the line points of the current slot and restarts its elevation fill.
void buildLinePoints();
// Fills missing line-point elevations of the current slot for at most `budgetMs` milliseconds.
void fillLineElevations(double budgetMs = 10.0);
// Rebuilds the route object's curve up to route time x (ahead: the whole route in the ahead set).
void drawRouteLine(TLV::Itinerary* route, double x, bool ahead);
// The same with a fade-off that keeps running through pauses (x: the raw field time).
void drawRouteLineContinuous(TLV::Itinerary* route, double x);
// White preview points of the route still ahead of time x.
void drawRouteAhead(TLV::Itinerary* route, double x);
// The per-field update of one route of the current slot: builds what is missing, fills
// elevations, eases the time and draws the line. Nothing without a route object.
void updateItinerary(TLV::Itinerary* route, double fieldTime);
// Redraws route `slot` at a field time (sets currentSlot for the call).
void updateItineraryOfSlot(int32_t slot, double fieldTime);
void resetRouteSamplesBuilt();
void clearCurrentRouteSamples();
// Gives every existing route object the altitude of its line above the ground.
void setRouteLineAltitudes(double altitude);

// Pure rules of the line, exposed for the tests.
// Line points for a step of `metres` between two time units (1 when below two).
int32_t linePointsForStep(double metres);
// The lift of line point i of `count` of slot s at camera range R (metres).
double routeLineLift(int32_t slot, int32_t index, int32_t count, double range);
// Planar step in metres between two positions (degrees).
double planarStep(double lon1, double lat1, double lon2, double lat2);
// Alpha of a point of fade-off length `length` (1..100) aged `age` units, colour alpha 0..255;
// 0 or less means the point is not drawn.
double fadeOffAlpha(int32_t length, double age, double colourAlpha);
