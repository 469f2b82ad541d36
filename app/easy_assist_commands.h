// The commands of the Rovi Zidizo panel and its camera column: sections, route line,
// transportation, the object and text at a waypoint, waypoints from places and GPS tracks, and
// the camera and global settings.
#pragma once

#include <cstdint>

#include "model/pool_object_ref.h"

struct PlaceSelection;
struct FontFaceEntry;

// The dialogs the commands open. Each defaults to the program's own dialog over the main
// window; tests put answers of their own in place.
struct EasyAssistDialogs {
  // A message box with a UI text; the answer bits of the message box.
  int32_t (*message)(int32_t textNumber, int32_t flags);
  // The place search; the chosen place or null.
  PlaceSelection* (*placeSearch)(int32_t flags, int32_t* createText);
  // The object selection dialog on a reference; its result bits, negative when cancelled.
  int32_t (*selectObject)(PoolObjectRef* ref, double longitude, double latitude);
  // The colour requester on a colour (flags 1: with transparency); nonzero when changed.
  int32_t (*chooseColour)(uint32_t* colour, int32_t flags);
  // The font requester; the chosen face or null.
  const FontFaceEntry* (*chooseFontFace)(const char16_t* currentFontFile);
};
extern EasyAssistDialogs easyAssistDialogs;
void resetEasyAssistDialogs();

// The choices remembered for the run of the program and given to the next object or text.
extern int32_t lastObjectEffect, lastObjectTransition;
extern int32_t lastTextEffect, lastTextTransition, lastTextAlignment;
// The place search's switch "Create text at stopover point", kept between two searches.
extern int32_t placeTextWanted;

// The water reflection of a stored value on the current map: shininess, specular level (the
// same for red, green and blue) and ocean specular strength; false for a value that leaves the
// ocean as it is. Every flat map takes the values of 0.
bool waterReflectionLook(int32_t value, int32_t flatMapMode, float& shininess, float& specular,
                         float& strength);
