// The place search index: the names and tested alternative names of every place, folded and
// lower-cased as a search compares them, packed in the order a search walks the tree into one
// byte array. It is built when the place file loads, so that a key press in the search dialog
// scans one contiguous array instead of following the place lists and folding every name again.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "catalogues/place_database.h"

// Zero bytes after the last piece, so that block compares may read past the end of a range.
constexpr std::size_t placeSearchIndexPadding = 128;
// An alternative name takes part in a search only when it is shorter than this.
constexpr std::size_t altNameLimit = 200;

struct PlaceSearchIndex {
  // For each place in walk order: its name (its first 513 units, as many as a search compares),
  // then each alternative name a search tests (those before the first one of 200 units or more).
  // Every unit is lower-cased (A-Z only) and folded, then written as UTF-8, and every piece ends
  // in a 0 byte. A piece never holds a 0 byte, so a match never runs from one piece into the next.
  std::vector<uint8_t> text;
  // Byte offset of each place's first piece; one more entry holds the end of the last place.
  std::vector<uint32_t> placeStart;
  // The places in walk order, as positions in the node array, and their names, as unit
  // offsets into the file image: a result needs both, and reading them here instead of from
  // the nodes keeps a search that lists millions of places to sequential reads.
  std::vector<uint32_t> placeNode;
  std::vector<uint32_t> placeName;
  PlaceNode* nodeBase = nullptr;
  const char16_t* nameBase = nullptr;
  // For each region in walk order (all countries), the index of its first place; one more entry
  // holds the number of places.
  std::vector<uint32_t> regionStart;
  bool ready = false;
  std::size_t placeCount() const { return placeNode.size(); }
  PlaceNode* place(std::size_t r) const { return nodeBase + placeNode[r]; }
  const char16_t* name(std::size_t r) const { return nameBase + placeName[r]; }
  // Different for every build, so that what a search keeps for the next one is known stale.
  uint64_t generation = 0;
};

extern PlaceSearchIndex placeSearchIndex;

// Builds the index over the loaded place tree (an empty tree gives an empty, ready index). False
// when it does not fit in memory or in 32-bit offsets; searches then walk the tree.
bool buildPlaceSearchIndex();

// Releases the index; searches walk the tree until it is built again.
void releasePlaceSearchIndex();

// The memory the index holds, in bytes (capacity of its arrays).
std::size_t placeSearchIndexBytes();

// Writes `length` units of `s`, lower-cased and folded, as UTF-8 into `out` (at most 3 bytes a
// unit, no terminator); returns the number of bytes written.
std::size_t encodeSearchUnits(const char16_t* s, std::size_t length, uint8_t* out);
