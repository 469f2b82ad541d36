// The project file: writing through a temporary file, and reading in two steps: the whole file
// is checked and its records allocated first, and only a file that passed every check replaces
// the open project.
#include "model/project_file.h"

// Index
//   1. Layout of a file by version and magic
//   2. Checking a file (ProjectImage)
//   3. Applying a checked file to the model
//   4. Writing
//   5. Commands: save, save as, backup, load, open

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

#include "model/file_names.h"
#include "model/free_objects.h"
#include "model/legacy_project.h"
#include "model/live_copies.h"
#include "model/model_hooks.h"
#include "model/preferences.h"
#include "model/project_reset.h"
#include "model/project_settings.h"
#include "model/route_slots.h"
#include "model/undo.h"
#include "model/change_count.h"
#include "platform/file_io.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace {

// ---------------------------------------------------------------------------------------------
// 1. Layout

constexpr std::size_t kKeyBytes = sizeof(TrackKey);

// One stretch of settings bytes of the file and where it lands (in the block for the current
// layout, in the staging area for the older one).
struct Stretch {
  std::size_t target;
  std::size_t length;
};

struct FileLayout {
  bool legacy = false;  // settings go through the staging area
  Stretch stretches[3] = {};
  int stretchCount = 0;
  std::size_t freeObjectSize = sizeof(FreeObject);
  std::size_t freeTextSize = sizeof(FreeText);
  std::size_t waypointSize = sizeof(Waypoint);
  int slots = kSlotCount;
};

bool acceptedVersion(int32_t version) {
  return version >= 512 && version <= kProjectVersion && version % 256 == 0;
}

FileLayout layoutOf(int32_t magic, int32_t version) {
  FileLayout l;
  const bool current = magic == kProjectMagic;
  if (version == kProjectVersion) {
    l.stretches[l.stretchCount++] = {8, sizeof(ProjectSettings) - 8};
  } else if (version >= 2304) {
    l.stretches[l.stretchCount++] = {8, 15872};
  } else {
    l.legacy = true;
    if (current && version <= 768) {
      // These versions lack the int32 at staging 0x30 and 0x5c (no camera track yet).
      l.stretches[l.stretchCount++] = {0x0, 48};
      l.stretches[l.stretchCount++] = {0x34, 40};
      l.stretches[l.stretchCount++] = {0x60, 12736};
    } else if (current) {
      l.stretches[l.stretchCount++] = {0x0, static_cast<std::size_t>(kLegacyStagingSize)};
    } else {
      // The older magic lacks additional map layers 2 and 3 (staging 0x16e0 .. 0x1fef).
      const std::size_t first = version <= 768 ? 5848 : version == 1024 ? 5857 : 5856;
      l.stretches[l.stretchCount++] = {0x0, first};
      l.stretches[l.stretchCount++] = {0x1ff0, version <= 768 ? 4656u : 5056u};
    }
  }
  if (version == 512) {
    l.freeObjectSize = 872;
    l.freeTextSize = 496;
    l.waypointSize = 2200;
  } else if (version == 768) {
    l.waypointSize = 2296;
  }
  if (version <= 768) l.slots = 10;
  return l;
}

std::size_t settingsBytes(const FileLayout& l) {
  std::size_t n = 0;
  for (int i = 0; i < l.stretchCount; ++i) n += l.stretches[i].length;
  return n;
}

// Reads an int16 or int32 of the settings from the file by its position in the target (block or
// staging); 0 when the file's layout does not hold it.
template <typename T>
T settingsValue(const std::vector<unsigned char>& settings, const FileLayout& l, std::size_t target) {
  std::size_t at = 0;
  for (int i = 0; i < l.stretchCount; ++i) {
    const Stretch& p = l.stretches[i];
    if (target >= p.target && target + sizeof(T) <= p.target + p.length) {
      T v;
      std::memcpy(&v, settings.data() + at + (target - p.target), sizeof v);
      return v;
    }
    at += p.length;
  }
  return 0;
}

// ---------------------------------------------------------------------------------------------
// 2. Checking

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// Opens a file for reading and tells its size; null when it cannot be opened or is no file.
FileHandle openForReading(const std::u16string& path, uint64_t& size) {
  const std::string name = platform::utf16ToUtf8(path);
  const int64_t bytes = platform::fileSize(name);
  if (bytes < 0) return nullptr;
  size = static_cast<uint64_t>(bytes);
  // Only a regular file is opened, and a FIFO put in its place since the size check is refused
  // at once instead of waiting for a writer.
  const int fd = platform::openRegularFileForReading(name);
  if (fd < 0) return nullptr;
  FileHandle file(fdopen(fd, "rb"));
  if (!file) ::close(fd);
  return file;
}

bool readAt(std::FILE* f, uint64_t offset, void* data, std::size_t n) {
  return fseeko(f, static_cast<off_t>(offset), SEEK_SET) == 0 && std::fread(data, 1, n, f) == n;
}

// A file that passed every check: where its sections are, its settings bytes, and the memory
// its records need beyond what the open project can hand over, so that applying it can no
// longer fail for want of memory.
struct ProjectImage {
  std::u16string path;
  uint64_t size = 0;
  unsigned char head[8] = {};
  std::size_t headBytes = 0;
  int32_t magic = 0;
  int32_t version = 0;
  FileLayout layout;
  std::vector<unsigned char> settings;  // the settings bytes after the 8 header bytes
  int16_t freeObjectCount = 0;
  int16_t freeTextCount = 0;
  uint64_t freeObjectsAt = 0;
  int32_t pointCount[kSlotCount] = {};
  int32_t totalPoints = 0;
  std::vector<int32_t> previewIndex;
  std::vector<Waypoint*> spareRecords;
  std::vector<uint8_t*> previewPixels;

  ProjectImage() = default;
  ProjectImage(const ProjectImage&) = delete;
  ProjectImage& operator=(const ProjectImage&) = delete;
  ~ProjectImage() {
    for (Waypoint* w : spareRecords) releaseWaypoint(w);
    for (uint8_t* p : previewPixels) std::free(p);
  }
};

enum class CheckResult { ok, unreadable, foreign, badVersion, damaged, noMemory };

int32_t recordsInUse() {
  int32_t n = 0;
  for (const auto& slot : waypoints)
    for (const Waypoint* w : slot) n += w != nullptr;
  return n;
}

// Checks the file section by section against its own size and the model's capacities.
CheckResult checkProjectFile(const std::u16string& path, ProjectImage& image) {
  image.path = path;
  FileHandle file = openForReading(path, image.size);
  if (!file) return CheckResult::unreadable;
  std::FILE* f = file.get();
  image.headBytes = std::fread(image.head, 1, 8, f);
  if (image.headBytes < 8) return CheckResult::foreign;
  std::memcpy(&image.magic, image.head, 4);
  std::memcpy(&image.version, image.head + 4, 4);
  if (image.magic != kProjectMagic && image.magic != kOldProjectMagic) return CheckResult::foreign;
  if (!acceptedVersion(image.version)) return CheckResult::badVersion;

  const FileLayout& l = image.layout = layoutOf(image.magic, image.version);
  image.settings.resize(settingsBytes(l));
  if (std::fread(image.settings.data(), 1, image.settings.size(), f) != image.settings.size())
    return CheckResult::damaged;

  // The counts sit at block 0xae / 0xb0 and 0xea0, or at their staging positions.
  const std::size_t shift = l.legacy ? 8 : 0;
  image.freeObjectCount = settingsValue<int16_t>(image.settings, l, 0xae - shift);
  image.freeTextCount = settingsValue<int16_t>(image.settings, l, 0xb0 - shift);
  const int32_t previewCount = settingsValue<int32_t>(
      image.settings, l, l.legacy ? 0xd48 : offsetof(ProjectSettings, previewCount));
  if (image.freeObjectCount < 0 || image.freeObjectCount > kMaxFreeObjects ||
      image.freeTextCount < 0 || image.freeTextCount > kMaxFreeTexts || previewCount < 0 ||
      previewCount > kMaxPoints)
    return CheckResult::damaged;

  uint64_t at = 8 + image.settings.size();
  auto take = [&](uint64_t n) {
    if (n > image.size - at) return false;
    at += n;
    return true;
  };
  auto takeInt32 = [&](int32_t& value) { return readAt(f, at, &value, 4) && take(4); };
  image.freeObjectsAt = at;
  if (!take(uint64_t(image.freeObjectCount) * l.freeObjectSize) ||
      !take(uint64_t(image.freeTextCount) * l.freeTextSize))
    return CheckResult::damaged;
  int32_t totalPoints = 0;
  for (int s = 0; s < l.slots; ++s) {
    int32_t n = 0;
    if (!takeInt32(n) || n < 0 || n > kMaxPoints) return CheckResult::damaged;
    image.pointCount[s] = n;
    totalPoints += n;
    if (!take(uint64_t(n) * (l.waypointSize + kTrackCount * kKeyBytes))) return CheckResult::damaged;
  }
  for (int32_t k = 0; k < previewCount; ++k) {
    int32_t index = 0;
    if (!takeInt32(index) || index < 0 || index >= kMaxPoints) return CheckResult::damaged;
    image.previewIndex.push_back(index);
    if (!take(kPreviewBytes)) return CheckResult::damaged;
  }

  image.totalPoints = totalPoints;
  return CheckResult::ok;
}

// Finds memory for every record of a checked file before the open project is touched: the
// project's own records are handed over to the new file, and only the difference is allocated.
bool reserveRecords(ProjectImage& image) {
  for (int32_t i = recordsInUse(); i < image.totalPoints; ++i) {
    Waypoint* w = allocateWaypoint();
    if (!w) return false;
    image.spareRecords.push_back(w);
  }
  for (std::size_t k = 0; k < image.previewIndex.size(); ++k) {
    uint8_t* pixels = static_cast<uint8_t*>(std::malloc(kPreviewBytes));
    if (!pixels) return false;
    image.previewPixels.push_back(pixels);
  }
  return true;
}

// Shows the message of a refused file: a foreign magic names the other product when the file
// is one of its projects; a damaged file and one of a version this program does not read (a
// newer program's project) get the message of an unknown file; a file whose records find no
// memory says so. A file that cannot be opened at all says nothing here: its callers know why
// they asked for it.
void reportRefusedFile(CheckResult result, const ProjectImage& image) {
  if (result == CheckResult::noMemory) {
    modelHooks.showMessageBox(kTextNoMemory, 10);
    return;
  }
  if (result != CheckResult::foreign && result != CheckResult::damaged &&
      result != CheckResult::badVersion)
    return;
  const unsigned char* b = image.head;
  const bool otherProduct = result == CheckResult::foreign && image.headBytes >= 4 && b[3] == 'X' &&
                            b[2] == 'K' && b[1] == 'Q';
  modelHooks.showMessageBox(otherProduct ? kTextForeignProject : kTextUnknownProject, 10);
}

// ---------------------------------------------------------------------------------------------
// 3. Applying

// Empties the model before a file is read into it. The waypoint records are not freed but
// handed to `image`, whose file reuses them.
void clearModelForLoad(ProjectImage& image) {
  clearProjectScene();
  for (auto& slot : waypoints) {
    for (Waypoint*& w : slot) {
      if (w) image.spareRecords.push_back(w);
      w = nullptr;
    }
  }
  const int32_t keptSlot = projectSettings.currentSlot;
  for (int s = 0; s < kRouteCount; ++s) {
    projectSettings.currentSlot = s;
    modelHooks.deleteRoute();
  }
  projectSettings.currentSlot = keptSlot;
  freeAllCameraPointPreviews();
  modelHooks.resetWaypointDefaults();
  for (SlotTracks& slot : keyTracks)
    for (KeyTrack& track : slot.tracks) track.count = 0;
  projectSettings.frameRate = 25.0;
  resetProjectDefaults();
}

void applyLaterDefaults() {
  ProjectSettings& p = projectSettings;
  p.mountainHeight = 100;
  p.cloudHeight = 100;
  p.waveHeight = 1000;
  p.waveDirection = 90;
  p.waterMirroringOn = 1;
}

void applySettings(const ProjectImage& image) {
  const FileLayout& l = image.layout;
  const uint8_t* src = image.settings.data();
  projectSettings.magic = image.magic;
  projectSettings.version = image.version;
  if (l.legacy) {
    // The staging area starts empty for every file, so nothing of an earlier load leaks in.
    std::memset(legacyStaging, 0, sizeof legacyStaging);
    if (image.version <= 768) resetLegacyStagingDefaults();
    for (int i = 0; i < l.stretchCount; ++i) {
      std::memcpy(legacyStaging + l.stretches[i].target, src, l.stretches[i].length);
      src += l.stretches[i].length;
    }
    applyLegacyStagingVersionDefaults(image.version);
    convertLegacySettings(image.magic == kProjectMagic ? 1 : 0);
    applyLaterDefaults();
  } else {
    std::memcpy(reinterpret_cast<uint8_t*>(&projectSettings) + l.stretches[0].target, src,
                l.stretches[0].length);
    if (image.version == 2304) applyLaterDefaults();
  }
}

// The repairs of values that older programs left at 0.
void repairOverlayValues() {
  ProjectSettings& p = projectSettings;
  if (p.compassPositionX == 0 && p.compassPositionY == 0 && p.compassSize == 0 &&
      p.compassOpacity == 0) {
    p.compassPositionX = 15;
    p.compassPositionY = 77;
    p.compassSize = 75;
    p.compassOpacity = 100;
  }
  if (p.guidePositionX == 0 && p.guidePositionY == 0 && p.guideSize == 0 && p.guideOpacity == 0) {
    p.guidePositionX = 85;
    p.guidePositionY = 77;
    p.guideSize = 75;
    p.guideOpacity = 100;
  }
}

// Reads the records behind the settings in file order. The file was checked, so a short read
// means it changed since; what is missing then stays zero.
class RecordReader {
 public:
  explicit RecordReader(std::FILE* f) : f_(f) {}
  void read(void* data, std::size_t n) {
    const std::size_t got = f_ ? std::fread(data, 1, n, f_) : 0;
    if (got < n) std::memset(static_cast<char*>(data) + got, 0, n - got);
  }

 private:
  std::FILE* f_;
};

void applyFreeRecords(const ProjectImage& image, RecordReader& in) {
  const FileLayout& l = image.layout;
  if (l.freeObjectSize == sizeof(FreeObject)) {
    in.read(freeObjects, image.freeObjectCount * sizeof(FreeObject));
  } else {
    for (int i = 0; i < image.freeObjectCount; ++i) {
      std::memset(&freeObjects[i], 0, sizeof(FreeObject));
      in.read(&freeObjects[i], l.freeObjectSize);
      if (image.version == 512 && freeObjects[i].sizeStatic < 0) freeObjects[i].sizeStatic = 0;
    }
  }
  repairOverlayValues();
  if (l.freeTextSize == sizeof(FreeText)) {
    in.read(freeTexts, image.freeTextCount * sizeof(FreeText));
  } else {
    for (int i = 0; i < image.freeTextCount; ++i) {
      std::memset(&freeTexts[i], 0, sizeof(FreeText));
      in.read(&freeTexts[i], l.freeTextSize);
    }
  }
}

void setOldEffectDefaults(Waypoint& w) {
  static const int16_t kEffects[48] = {
      0, 100, 0, 100, 0, 100, 0, 100, 0, 100, 0, 100, 0, 100, 0, 100, 0, 100, 0, 100, 1000, 0,
      100, 20, 0, 0, 100, 1000, 0, 100, 1000, 0, 100, 20, 0, 0, 100, 1000, 0, 100, 1000, 0, 100,
      20, 0, 0, 100, 1000};
  std::memcpy(w.effects, kEffects, sizeof kEffects);
}

// Reads the waypoint records and key tracks of every route slot into the records the check
// allocated, using the counts the check found rather than the file's again. Older versions are
// brought up to today's fields on the way (effect defaults, sun year, flight altitude, calm
// movement, a camera point's own time), then the kept camera strip previews are read.
void applySlots(ProjectImage& image, RecordReader& in, int progressOpen) {
  const FileLayout& l = image.layout;
  ProjectSettings& p = projectSettings;
  for (int s = 0; s < l.slots; ++s) {
    int32_t n = 0;
    in.read(&n, sizeof n);
    n = image.pointCount[s];  // as checked
    for (KeyTrack& track : keyTracks[s].tracks) track.count = n;
    for (int32_t j = 0; j < n; ++j) {
      Waypoint* w = image.spareRecords.back();
      image.spareRecords.pop_back();
      if (l.waypointSize < sizeof(Waypoint)) std::memset(w, 0, sizeof(Waypoint));
      in.read(w, l.waypointSize);
      if (image.version <= 768) {
        if (image.version == 512) setOldEffectDefaults(*w);
        w->legacyLineColor2 = 0;
        w->sunYear = 2020;
      } else if (image.version == 1792) {
        if (w->headCalmMovement == 1) w->headCalmMovement = 3;
        w->flightAltitude = 100;
      } else if (image.version == 2048) {
        w->flightAltitude = 100;
      }
      if (s == cameraTrackSlot && p.cameraMode == 1 && p.singleSunTime == 0 &&
          image.version <= 2304)
        w->timeOfDaySet = 1;
      if (j > 0 && w->stageFrames == 0) w->stageFrames = 1;
      waypoints[s][j] = w;
    }
    for (KeyTrack& track : keyTracks[s].tracks) in.read(track.keys, n * kKeyBytes);
    if (progressOpen) modelHooks.updateProgress(static_cast<float>(s));
    if (p.currentPoint[s] == -1) p.currentPoint[s] = 0;
  }
  for (int s = 0; s < kRouteCount; ++s)
    for (KeyTrack& track : keyTracks[s].tracks)
      for (int32_t j = 0; j < track.count; ++j)
        if (track.keys[j].kind == keySmoothFlat1) track.keys[j].kind = keyLinear;
  for (std::size_t k = 0; k < image.previewIndex.size(); ++k) {
    int32_t index = 0;
    in.read(&index, sizeof index);
    index = image.previewIndex[k];  // as checked
    uint8_t* pixels = image.previewPixels[k];
    image.previewPixels[k] = nullptr;
    in.read(pixels, kPreviewBytes);
    std::free(cameraPointPreviews[index]);  // a repeated index: the last one counts
    cameraPointPreviews[index] = pixels;
  }
}

// Selections and counts that the rest of the program uses as array indices are brought into
// range, so that a damaged but well-formed file cannot make an editor index out of its tables.
void repairIndices() {
  ProjectSettings& p = projectSettings;
  if (p.currentSlot < 0 || p.currentSlot >= kRouteCount) p.currentSlot = 0;
  for (int s = 0; s < kSlotCount; ++s) {
    const int32_t n = slotPointCount(s);
    if (p.currentPoint[s] < 0 || (n > 0 && p.currentPoint[s] >= n) || (n == 0 && p.currentPoint[s] != 0))
      p.currentPoint[s] = 0;
  }
  if (p.currentFreeObject < -1 || p.currentFreeObject >= p.freeObjectCount) p.currentFreeObject = -1;
  if (p.currentFreeText < -1 || p.currentFreeText >= p.freeTextCount) p.currentFreeText = -1;
  if (p.currentFontStyle < 0 || p.currentFontStyle > 9) p.currentFontStyle = 0;
  EasyAssistStages& e = p.easyAssistStages;
  if (e.easyStageCount < 1 || e.easyStageCount > kEasyAssistMaxStages) e.easyStageCount = 1;
  if (e.easyStageCurrent < 0 || e.easyStageCurrent >= e.easyStageCount) e.easyStageCurrent = 0;
  RouteStages& st = p.routeStages;
  for (int r = 0; r < kRouteCount; ++r) {
    if (st.stageCount[r] < 1 || st.stageCount[r] > kMaxRouteStages) st.stageCount[r] = 1;
    if (st.stageCurrent[r] < 0 || st.stageCurrent[r] >= st.stageCount[r]) st.stageCurrent[r] = 0;
  }
  for (int s = 0; s < kSlotCount; ++s) {
    for (int32_t j = 0; j < slotPointCount(s); ++j) {
      Waypoint* w = waypoints[s][j];
      if (w->lineStyleSlot >= kLineStyleSlots) w->lineStyleSlot = 0;
      if (w->stopoverTextStyle < 0 || w->stopoverTextStyle > 9) w->stopoverTextStyle = 0;
    }
  }
  for (int i = 0; i < p.freeTextCount; ++i)
    if (freeTexts[i].fontStyle < 0 || freeTexts[i].fontStyle > 9) freeTexts[i].fontStyle = 0;
}

// The distance scale, the zoom correction and the saved view: every load ends with these, and
// so does a refused one (then with the values of the project that stays open).
void applyViewState() {
  ProjectSettings& p = projectSettings;
  setFlatMapMode(p.flatMapMode);
  if (p.zoomCorrection == 0) p.zoomCorrection = 1000;
  modelHooks.applySavedView();
}

int32_t refuseLoad() {
  applyViewState();
  applyWeatherClouds();
  return -1;
}

void relinkObjectReferences() {
  for (int i = 0; i < projectSettings.freeObjectCount; ++i)
    modelHooks.relinkPoolObjectRef(freeObjects[i].object);
  for (int s = 0; s < kRouteCount; ++s) {
    for (int32_t j = 0; j < slotPointCount(s); ++j) {
      Waypoint* w = waypoints[s][j];
      if (w->stopoverObjectKind == 1) modelHooks.relinkPoolObjectRef(w->stopoverObject);
      if (w->headObjectKind == 1) modelHooks.relinkPoolObjectRef(w->headObject);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// 4. Writing

bool writeProject(platform::SafeFileWriter& out) {
  ProjectSettings& p = projectSettings;
  p.magic = kProjectMagic;
  p.version = kProjectVersion;
  p.previewCount = countCameraPointPreviews();
  out.write(&p, sizeof p);
  // Counts outside their tables are never written past the tables.
  const int objects = std::min<int>(std::max<int>(p.freeObjectCount, 0), kMaxFreeObjects);
  const int texts = std::min<int>(std::max<int>(p.freeTextCount, 0), kMaxFreeTexts);
  out.write(freeObjects, objects * sizeof(FreeObject));
  out.write(freeTexts, texts * sizeof(FreeText));
  static const Waypoint kEmptyPoint{};
  for (int s = 0; s < kSlotCount; ++s) {
    const int32_t n = std::min<int32_t>(std::max<int32_t>(slotPointCount(s), 0), kMaxPoints);
    out.write(&n, sizeof n);
    for (int32_t j = 0; j < n; ++j) out.write(waypoints[s][j] ? waypoints[s][j] : &kEmptyPoint, sizeof(Waypoint));
    for (const KeyTrack& track : keyTracks[s].tracks) out.write(track.keys, n * kKeyBytes);
  }
  for (int32_t i = 0; i < kMaxPoints; ++i) {
    if (!cameraPointPreviews[i]) continue;
    out.write(&i, sizeof i);
    out.write(cameraPointPreviews[i], kPreviewBytes);
  }
  return !out.failed();
}

// Writes and, on success, marks the project saved and drops the crash backup. A save that was
// killed half-way left its hidden temporary file; the next save of the same file clears those.
int32_t saveTo(const std::u16string& path) {
  platform::removeStaleTempFiles(platform::utf16ToUtf8(path));
  if (writeProjectFile(path) != 0) {
    modelHooks.showMessageBox(kTextCannotWrite, 10);
    return -1;
  }
  projectModified = 0;
  deleteBackupProject();
  return 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// 5. Commands

int32_t countCameraPointPreviews() {
  int32_t n = 0;
  for (const uint8_t* preview : cameraPointPreviews) n += preview != nullptr;
  return n;
}

void ensureProjectExtension(std::u16string& name) { ensureFileExtension(name, u"prj"); }

int32_t writeProjectFile(const std::u16string& path) {
  platform::SafeFileWriter out;
  if (!out.open(platform::utf16ToUtf8(path))) return -1;
  if (!writeProject(out)) return -1;
  return out.commit() ? 0 : -1;
}

int32_t saveProject() {
  std::u16string path = platform::u16FromArray(preferences.lastProjectPath);
  if (path.empty()) return saveProjectAs();
  std::u16string name = platform::fileNameOf(path);
  const std::size_t dot = name.rfind(u'.');
  if (dot != std::u16string::npos) name.resize(dot);
  if (name.empty()) return saveProjectAs();
  ensureProjectExtension(path);
  return saveTo(path);
}

int32_t saveProjectAs() {
  std::u16string path = platform::u16FromArray(preferences.lastProjectPath);
  const std::size_t cut = path.find_last_of(u"/\\");
  path = cut == std::u16string::npos ? std::u16string() : path.substr(0, cut + 1);
  if (!modelHooks.fileDialog(2, path, kTextProjectFilter)) return -1;
  ensureProjectExtension(path);
  // The next Save writes to the stored path: a path the preference cannot hold whole would
  // send that save to another file, so it is refused before anything is written.
  if (!projectPathFits(path)) {
    modelHooks.showMessageBox(kTextCannotCreate, 10);
    return -1;
  }
  if (saveTo(path) != 0) return -1;
  platform::u16ToArray(preferences.lastProjectPath, path);
  return 0;
}

bool projectPathFits(std::u16string_view path) {
  return path.size() < std::size(preferences.lastProjectPath);
}

std::u16string backupProjectPath() {
  const std::string folder = programDataFolder();
  if (folder.empty()) return u"";
  return platform::utf8ToUtf16(folder + "TlvTempProjectBackup.prj");
}

// The crash backup belongs to the copy of the program that owns the program folder: a second
// copy that runs beside it neither writes, offers nor removes the first one's backup.
// A copy that outlives the one beside it takes the backup over, but only when that copy ended
// normally and so removed its backup: one that died left its backup for the next start to offer.
namespace {
bool noBackupLeft() {
  const std::u16string path = backupProjectPath();
  struct stat st {};
  return !path.empty() && ::lstat(platform::utf16ToUtf8(path).c_str(), &st) != 0 && errno == ENOENT;
}
}  // namespace

void writeBackupProject() {
  if (!takeOverProgramFolder(noBackupLeft)) return;
  const std::u16string path = backupProjectPath();
  if (path.empty()) return;
  // A write that was killed half-way left its temporary file; only this copy writes here.
  platform::removeStaleTempFiles(platform::utf16ToUtf8(path));
  writeProjectFile(path);
}

int32_t removeStaleBackupFiles() {
  if (anotherCopyOwnsProgramFolder()) return 0;
  const std::u16string path = backupProjectPath();
  return path.empty() ? 0 : platform::removeStaleTempFiles(platform::utf16ToUtf8(path));
}

int32_t backupProjectExists() {
  if (anotherCopyOwnsProgramFolder()) return 0;
  const std::u16string path = backupProjectPath();
  if (path.empty()) return 0;
  const int fd = platform::openRegularFileForReading(platform::utf16ToUtf8(path));
  if (fd < 0) return 0;
  ::close(fd);
  return 1;
}

void deleteBackupProject() {
  if (anotherCopyOwnsProgramFolder()) return;
  const std::u16string path = backupProjectPath();
  if (!path.empty()) platform::removeFile(platform::utf16ToUtf8(path));
}

int32_t loadProject(const std::u16string& path, int32_t restoringBackup) {
  noteProjectChange();
  auto image = std::make_unique<ProjectImage>();
  CheckResult checked = checkProjectFile(path, *image);
  // The records are read through a second, generously buffered handle; a file that changed
  // its size since the check is refused like a damaged one.
  uint64_t size = 0;
  FileHandle file;
  if (checked == CheckResult::ok) {
    file = openForReading(path, size);
    if (file) std::setvbuf(file.get(), nullptr, _IOFBF, 1 << 20);
    if (!file || size != image->size || fseeko(file.get(), off_t(image->freeObjectsAt), SEEK_SET) != 0)
      checked = CheckResult::damaged;
    else if (!reserveRecords(*image))
      checked = CheckResult::noMemory;
  }
  if (checked != CheckResult::ok) {
    reportRefusedFile(checked, *image);
    return refuseLoad();
  }
  clearModelForLoad(*image);
  // From here on the model holds another project: no step of the history fits it any more,
  // whatever the caller does afterwards.
  pushUndo(kUndoClearHistory);
  const int progressOpen = modelHooks.openProgress(kTextLoadingProject) == 0;
  applySettings(*image);
  RecordReader in(file.get());
  applyFreeRecords(*image, in);
  applySlots(*image, in, progressOpen);
  file.reset();
  repairIndices();
  const int32_t version = image->version;
  const int32_t allRoutes = image->magic == kProjectMagic ? 1 : 0;
  image.reset();

  if (slotPointCount(cameraTrackSlot) > 0) modelHooks.takeCameraStartState();
  if (restoringBackup == 1) {
    projectModified = 1;
  } else {
    projectModified = 0;
    deleteBackupProject();
  }
  if (version <= 2560) migrateLegacyProject();

  // References are resolved against the installed catalogue before any model is loaded from
  // them, so a stale pack or object index from the file never chooses what gets loaded.
  relinkObjectReferences();
  modelHooks.rebuildAllRouteObjects();
  if (progressOpen) modelHooks.updateProgress(20.0f);
  const int32_t total = modelHooks.createAllSceneObjects(progressOpen ? 0 : -1, 0, 0);
  modelHooks.createAllSceneObjects(progressOpen ? 0 : -1, 1, total);
  if (progressOpen) {
    modelHooks.updateProgress(100.0f);
    modelHooks.closeProgress(0);
  }

  applyViewState();
  applyWeatherClouds();
  if (version <= 2048) convertLegacyLineStyles(allRoutes);
  const int32_t keptSlot = projectSettings.currentSlot;
  for (int s = 0; s < kRouteCount; ++s) {
    projectSettings.currentSlot = s;
    modelHooks.rebuildWaypointMarkers();
  }
  projectSettings.currentSlot = keptSlot;
  return 0;
}

int32_t loadProjectSettingsOnly(const std::u16string& path) {
  noteProjectChange();
  // The whole file is checked, so that a file the full load would refuse changes nothing here.
  auto image = std::make_unique<ProjectImage>();
  const CheckResult checked = checkProjectFile(path, *image);
  if (checked != CheckResult::ok) {
    reportRefusedFile(checked, *image);
    return refuseLoad();
  }
  clearModelForLoad(*image);
  // The model now starts another project; the history of the previous one is no use to it.
  pushUndo(kUndoClearHistory);
  applySettings(*image);
  repairIndices();
  applyViewState();
  applyWeatherClouds();
  return 0;
}

int32_t openProject() {
  std::u16string path = platform::u16FromArray(preferences.lastProjectPath);
  if (!modelHooks.fileDialog(1, path, kTextProjectFilter)) return -1;
  // An opened project is saved back to its stored path, so one that it cannot hold whole is
  // not opened (the open one stays).
  if (!projectPathFits(path)) {
    modelHooks.showMessageBox(kTextCannotOpen, 10);
    return -1;
  }
  if (loadProjectSettingsOnly(path) != 0) return -1;
  if (modelHooks.mapConfigChanged() != 0) {
    modelHooks.detachMapLayers();
    modelHooks.rebuildMapLayers();
  }
  if (loadProject(path, 0) != 0) return -1;
  ProjectSettings& p = projectSettings;
  p.routePage = 0;
  p.objectsPage = 2;
  p.cameraPage = 0;
  p.opticalFxPage = 0;
  p.toolsPage = 0;
  p.mainTab = 0;
  platform::u16ToArray(preferences.lastProjectPath, path);
  modelHooks.clampPlayPosition();
  if (p.cameraMode == 0) modelHooks.generateCameraTrack();
  modelHooks.recomputeAllTiming();
  if (p.cameraMode == 0) modelHooks.generateCameraTrack();
  modelHooks.afterProjectOpened();
  return 0;
}
