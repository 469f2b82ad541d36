// The place the user picked in the place search: a copy of its node's fields with the
// coordinates as the dialog shows them, handed to the commands that place things on the map.
#pragma once
#include <cstdint>

#include "catalogues/place_database.h"

struct PlaceSelection {
  PlaceNode* previous;
  PlaceNode* next;
  RegionNode* region;
  float latitude;
  float longitude;
  uint32_t population;
  int16_t kind;
  const char16_t* name;              // the dialog's text line 1
  const char16_t* alternativeNames;  // into the place file image
  const char16_t* line1;
  const char16_t* line2;
  const char16_t* line3;
  const char16_t* line4;
  const char16_t* line5;
};
