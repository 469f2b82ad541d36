// Shared fixtures of the model tests: a private data folder, captured hooks, small projects
// built in code and byte helpers for files.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "model/model.h"

namespace modeltest {

using Bytes = std::vector<unsigned char>;

// Points XDG_DATA_HOME at a fresh private folder for the whole test program.
class DataHomeEnvironment : public ::testing::Environment {
 public:
  void SetUp() override;
  void TearDown() override;
  static const std::string& folder();
};

// What the hooks were called with.
struct HookLog {
  std::vector<int32_t> messages;
  int progressOpened = 0;
  int scenePasses = 0;
  int cameraStarts = 0;
  int relinks = 0;
  std::u16string dialogAnswer;  // empty: the dialog is cancelled
  std::vector<int32_t> dialogKinds;
};
extern HookLog hookLog;

// Resets the hooks to capturing stand-ins and clears the log.
void captureHooks();

// Empties the model to a new project at `frameRate` (Expert mode).
void newProject(double frameRate = 25.0);

// Appends a point to a slot with keys in every track (value = track number + index).
Waypoint* addPoint(int slot, double longitude, double latitude);

// A project with points in several slots, free objects, free texts and two previews.
void buildRichProject();

Bytes readBytes(const std::string& path);
void writeBytes(const std::string& path, const Bytes& bytes);
std::string tempPath(const std::string& name);
std::u16string u16(const std::string& s);

template <typename T>
T getAt(const Bytes& b, std::size_t offset) {
  T v{};
  std::memcpy(&v, b.data() + offset, sizeof v);
  return v;
}
template <typename T>
void putAt(Bytes& b, std::size_t offset, T v) {
  if (b.size() < offset + sizeof v) b.resize(offset + sizeof v);
  std::memcpy(b.data() + offset, &v, sizeof v);
}
template <typename T>
void append(Bytes& b, const T& v) {
  const auto* p = reinterpret_cast<const unsigned char*>(&v);
  b.insert(b.end(), p, p + sizeof v);
}
inline void appendRaw(Bytes& b, const void* data, std::size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  b.insert(b.end(), p, p + n);
}
inline void putU16(Bytes& b, std::size_t offset, const std::u16string& s) {
  for (std::size_t i = 0; i < s.size(); ++i) putAt<char16_t>(b, offset + 2 * i, s[i]);
}
inline std::u16string getU16(const Bytes& b, std::size_t offset, std::size_t capacity) {
  std::u16string s;
  for (std::size_t i = 0; i < capacity; ++i) {
    char16_t c = getAt<char16_t>(b, offset + 2 * i);
    if (!c) break;
    s += c;
  }
  return s;
}

}  // namespace modeltest
