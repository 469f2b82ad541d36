// Building the place search index from the place tree.
#include "catalogues/place_search_index.h"

#include <cstring>
#include <limits>
#include <new>
#include <string>

#include "catalogues/place_search.h"

PlaceSearchIndex placeSearchIndex;

namespace {

// The same limits as the search applies when it folds names on the fly.
constexpr std::size_t nameUnitsCompared = 513;
constexpr std::size_t altNameLimit = 200;
constexpr int maxAltPieces = INT16_MAX;

// The number of bytes `length` units take once encoded.
std::size_t encodedSize(const char16_t* s, std::size_t length) {
  const char16_t* map = searchLowerFoldMap();
  std::size_t bytes = 0;
  for (std::size_t i = 0; i < length; ++i) {
    const uint16_t u = map[uint16_t(s[i])];
    bytes += u < 0x80 ? 1 : (u < 0x800 ? 2 : 3);
  }
  return bytes;
}

// Visits the pieces of one place that a search tests, in the order it tests them.
template <typename Visit>
void forEachPiece(const PlaceNode* place, Visit visit) {
  std::size_t nameLength = std::char_traits<char16_t>::length(place->name);
  if (nameLength > nameUnitsCompared) nameLength = nameUnitsCompared;
  visit(place->name, nameLength);
  const char16_t* piece = place->alternativeNames;
  if (!piece || !piece[0]) return;
  for (int index = 1; index <= maxAltPieces; ++index) {
    std::size_t length = 0;
    while (piece[length] && piece[length] != u',') {
      // A piece that reaches the limit ends the test: neither it nor any later one is listed.
      if (++length >= altNameLimit) return;
    }
    visit(piece, length);
    if (!piece[length]) return;
    piece += length + 1;
  }
}

}  // namespace

std::size_t encodeSearchUnits(const char16_t* s, std::size_t length, uint8_t* out) {
  const char16_t* map = searchLowerFoldMap();
  uint8_t* o = out;
  for (std::size_t i = 0; i < length; ++i) {
    const uint16_t u = map[uint16_t(s[i])];
    if (u < 0x80) {
      *o++ = uint8_t(u);
    } else if (u < 0x800) {
      *o++ = uint8_t(0xC0 | (u >> 6));
      *o++ = uint8_t(0x80 | (u & 0x3F));
    } else {
      // Surrogates are written like any other unit: each unit has its own sequence, so a match
      // of byte sequences is a match of unit sequences.
      *o++ = uint8_t(0xE0 | (u >> 12));
      *o++ = uint8_t(0x80 | ((u >> 6) & 0x3F));
      *o++ = uint8_t(0x80 | (u & 0x3F));
    }
  }
  return std::size_t(o - out);
}

bool buildPlaceSearchIndex() {
  releasePlaceSearchIndex();
  PlaceSearchIndex& index = placeSearchIndex;
  // Sizing pass, so that every array is allocated once at its final size.
  uint64_t textBytes = 0;
  std::size_t places = 0, regions = 0;
  for (CountryNode* country = placeTree; country; country = country->next) {
    for (RegionNode* region = country->firstRegion; region; region = region->next) {
      ++regions;
      for (PlaceNode* p = region->firstPlace; p; p = p->next) {
        ++places;
        forEachPiece(p, [&](const char16_t* s, std::size_t length) {
          textBytes += encodedSize(s, length) + 1;
        });
      }
    }
  }
  if (textBytes + placeSearchIndexPadding > std::numeric_limits<uint32_t>::max()) return false;
  try {
    index.text.assign(std::size_t(textBytes) + placeSearchIndexPadding, 0);
    index.placeStart.resize(places + 1);
    index.placeNode.resize(places);
    index.placeName.resize(places);
    index.regionStart.reserve(regions + 1);
  } catch (const std::bad_alloc&) {
    releasePlaceSearchIndex();
    return false;
  }
  index.nodeBase = placeNodeArray();
  index.nameBase = placeFileText();
  std::size_t at = 0, place = 0;
  for (CountryNode* country = placeTree; country; country = country->next) {
    for (RegionNode* region = country->firstRegion; region; region = region->next) {
      index.regionStart.push_back(uint32_t(place));
      for (PlaceNode* p = region->firstPlace; p; p = p->next) {
        index.placeStart[place] = uint32_t(at);
        index.placeNode[place] = uint32_t(p - index.nodeBase);
        index.placeName[place++] = uint32_t(p->name - index.nameBase);
        forEachPiece(p, [&](const char16_t* s, std::size_t length) {
          at += encodeSearchUnits(s, length, index.text.data() + at) + 1;
        });
      }
    }
  }
  index.regionStart.push_back(uint32_t(place));
  index.placeStart[place] = uint32_t(at);
  static uint64_t builds = 0;
  index.generation = ++builds;
  index.ready = true;
  return true;
}

void releasePlaceSearchIndex() {
  placeSearchIndex = PlaceSearchIndex();
}

std::size_t placeSearchIndexBytes() {
  const PlaceSearchIndex& index = placeSearchIndex;
  return index.text.capacity() + index.placeStart.capacity() * sizeof(uint32_t) +
         index.placeNode.capacity() * sizeof(uint32_t) +
         index.placeName.capacity() * sizeof(uint32_t) +
         index.regionStart.capacity() * sizeof(uint32_t);
}
