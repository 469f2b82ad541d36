// Building the place search index from the place tree.
#include "catalogues/place_search_index.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <thread>

#include "catalogues/place_search.h"

PlaceSearchIndex placeSearchIndex;

namespace {

// The same limits as the search applies when it folds names on the fly.
constexpr std::size_t nameUnitsCompared = 513;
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

// Runs work(i) for every i below `count` on a few threads, each taking the next i in turn.
template <typename Work>
void forEachInParallel(std::size_t count, Work work) {
  std::size_t threads = std::thread::hardware_concurrency();
  threads = std::min<std::size_t>({threads < 1 ? 1 : threads, 8, count});
  std::atomic<std::size_t> next{0};
  auto run = [&]() {
    for (std::size_t i; (i = next.fetch_add(1)) < count;) work(i);
  };
  std::vector<std::thread> helpers;
  for (std::size_t t = 1; t < threads; ++t) helpers.emplace_back(run);
  run();
  for (std::thread& h : helpers) h.join();
}

bool buildPlaceSearchIndex() {
  releasePlaceSearchIndex();
  PlaceSearchIndex& index = placeSearchIndex;
  std::vector<RegionNode*> regions;
  for (CountryNode* country = placeTree; country; country = country->next)
    for (RegionNode* region = country->firstRegion; region; region = region->next)
      regions.push_back(region);
  // Sizing pass, so that every array is allocated once at its final size; the regions are
  // independent, so both passes take them on several threads.
  std::vector<std::size_t> regionPlaces(regions.size(), 0);
  std::vector<uint64_t> regionBytes(regions.size(), 0);
  forEachInParallel(regions.size(), [&](std::size_t i) {
    std::size_t count = 0;
    uint64_t bytes = 0;
    for (PlaceNode* p = regions[i]->firstPlace; p; p = p->next) {
      ++count;
      forEachPiece(p, [&](const char16_t* s, std::size_t length) {
        bytes += encodedSize(s, length) + 1;
      });
    }
    regionPlaces[i] = count;
    regionBytes[i] = bytes;
  });
  std::vector<uint64_t> regionByteStart(regions.size() + 1, 0);
  try {
    index.regionStart.resize(regions.size() + 1, 0);
  } catch (const std::bad_alloc&) {
    releasePlaceSearchIndex();
    return false;
  }
  for (std::size_t i = 0; i < regions.size(); ++i) {
    index.regionStart[i + 1] = index.regionStart[i] + uint32_t(regionPlaces[i]);
    regionByteStart[i + 1] = regionByteStart[i] + regionBytes[i];
  }
  const std::size_t places = index.regionStart.back();
  const uint64_t textBytes = regionByteStart.back();
  if (textBytes + placeSearchIndexPadding > std::numeric_limits<uint32_t>::max()) {
    releasePlaceSearchIndex();
    return false;
  }
  try {
    index.text.assign(std::size_t(textBytes) + placeSearchIndexPadding, 0);
    index.placeStart.resize(places + 1);
    index.placeNode.resize(places);
    index.placeName.resize(places);
  } catch (const std::bad_alloc&) {
    releasePlaceSearchIndex();
    return false;
  }
  index.nodeBase = placeNodeArray();
  index.nameBase = placeFileText();
  forEachInParallel(regions.size(), [&](std::size_t i) {
    std::size_t at = std::size_t(regionByteStart[i]);
    std::size_t place = index.regionStart[i];
    for (PlaceNode* p = regions[i]->firstPlace; p; p = p->next, ++place) {
      index.placeStart[place] = uint32_t(at);
      index.placeNode[place] = uint32_t(p - index.nodeBase);
      index.placeName[place] = uint32_t(p->name - index.nameBase);
      forEachPiece(p, [&](const char16_t* s, std::size_t length) {
        at += encodeSearchUnits(s, length, index.text.data() + at) + 1;
      });
    }
  });
  index.placeStart[places] = uint32_t(textBytes);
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
