// Whole-route tools of the route panel: turning a route round and copying or shifting it into
// an empty slot, with the checks and messages of their buttons.
#pragma once

#include <cstdint>

// How a route is turned round: everything goes with its place, or only the path turns.
enum ReverseMode : int32_t { reverseTrueToRoute = 0, reverseMirrored = 1 };
// Copy keeps the source; Shift deletes it afterwards.
enum CopyMode : int32_t { copyRouteKeep = 0, copyRouteShift = 1 };

// Turns the route of the current slot round. 1 when it was reversed; 0 when the slot has no
// route or the working copies could not be allocated (nothing changes then).
int32_t reverseRoute(int32_t mode);
// Copies route `from` into the empty slot `to`, leaving out head objects, stopover objects or
// stopover texts whose keep flag is 0; Shift mode then deletes the source. 1 when copied, 0 when
// there was nothing to copy or memory ran out (the destination then stays empty).
int32_t copyRoute(int32_t from, int32_t to, int32_t mode, int32_t keepHeadObjects,
                  int32_t keepStopoverObjects, int32_t keepStopoverTexts);

// The invert button: the checks and messages around reverseRoute (UI texts 439, 444).
void invertRouteCommand(int32_t mode);
// The copy button: the checks and messages around copyRoute (UI texts 440, 441, 442, 443).
void copyRouteCommand(int32_t from, int32_t to, int32_t mode, int32_t keepHeadObjects,
                      int32_t keepStopoverObjects, int32_t keepStopoverTexts);
