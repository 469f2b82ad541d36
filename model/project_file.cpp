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

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "model/file_names.h"
#include "model/free_objects.h"
#include "model/legacy_project.h"
#include "model/model_hooks.h"
#include "model/preferences.h"
#include "model/project_reset.h"
#include "model/project_settings.h"
#include "model/route_slots.h"
#include "platform/file_io.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace {

// ---------------------------------------------------------------------------------------------
// 1. Layout

constexpr std::size_t kKeyBytes = sizeof(TrackKey);
constexpr std::size_t kMaxProjectFileSize =
    sizeof(ProjectSettings) + kMaxFreeObjects * sizeof(FreeObject) +
    kMaxFreeTexts * sizeof(FreeText) +
    kSlotCount * (4 + kMaxPoints * (sizeof(Waypoint) + kTrackCount * kKeyBytes)) +
    kMaxPoints * (4 + kPreviewBytes);

// One stretch of settings bytes of the file and where it lands (in the block for the current
// layout, in the staging area for the older one).
struct Piece {
  std::size_t target;
  std::size_t length;
};

struct FileLayout {
  bool legacy = false;  // settings go through the staging area
  Piece pieces[3] = {};
  int pieceCount = 0;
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
    l.pieces[l.pieceCount++] = {8, sizeof(ProjectSettings) - 8};
  } else if (version >= 2304) {
    l.pieces[l.pieceCount++] = {8, 15872};
  } else {
    l.legacy = true;
    if (current && version <= 768) {
      // These versions lack the int32 at staging 0x30 and 0x5c (no camera track yet).
      l.pieces[l.pieceCount++] = {0x0, 48};
      l.pieces[l.pieceCount++] = {0x34, 40};
      l.pieces[l.pieceCount++] = {0x60, 12736};
    } else if (current) {
      l.pieces[l.pieceCount++] = {0x0, static_cast<std::size_t>(kLegacyStagingSize)};
    } else {
      // The older magic lacks additional map layers 2 and 3 (staging 0x16e0 .. 0x1fef).
      const std::size_t first = version <= 768 ? 5848 : version == 1024 ? 5857 : 5856;
      l.pieces[l.pieceCount++] = {0x0, first};
      l.pieces[l.pieceCount++] = {0x1ff0, version <= 768 ? 4656u : 5056u};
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
  for (int i = 0; i < l.pieceCount; ++i) n += l.pieces[i].length;
  return n;
}

// Reads an int16 or int32 of the settings from the file by its position in the target (block or
// staging); 0 when the file's layout does not hold it.
template <typename T>
T settingsValue(const uint8_t* file, const FileLayout& l, std::size_t target) {
  std::size_t at = 8;
  for (int i = 0; i < l.pieceCount; ++i) {
    const Piece& p = l.pieces[i];
    if (target >= p.target && target + sizeof(T) <= p.target + p.length) {
      T v;
      std::memcpy(&v, file + at + (target - p.target), sizeof v);
      return v;
    }
    at += p.length;
  }
  return 0;
}

// ---------------------------------------------------------------------------------------------
// 2. Checking

// A file that passed every check: where its sections are, and its records already allocated,
// so that applying it can no longer fail.
struct ProjectImage {
  std::vector<unsigned char> bytes;
  int32_t magic = 0;
  int32_t version = 0;
  FileLayout layout;
  int16_t freeObjectCount = 0;
  int16_t freeTextCount = 0;
  std::size_t freeObjectsAt = 0;
  std::size_t freeTextsAt = 0;
  int32_t pointCount[kSlotCount] = {};
  std::size_t slotAt[kSlotCount] = {};
  std::vector<Waypoint*> records[kSlotCount];
  std::vector<std::pair<int32_t, uint8_t*>> previews;

  ProjectImage() = default;
  ProjectImage(const ProjectImage&) = delete;
  ProjectImage& operator=(const ProjectImage&) = delete;
  ~ProjectImage() {
    for (auto& slot : records)
      for (Waypoint* w : slot) releaseWaypoint(w);
    for (auto& p : previews) std::free(p.second);
  }
};

enum class CheckResult { ok, unreadable, foreign, badVersion, damaged, noMemory };

CheckResult checkProjectFile(const std::u16string& path, ProjectImage& image, bool wholeFile) {
  if (!platform::readWholeFile(platform::utf16ToUtf8(path), image.bytes, kMaxProjectFileSize))
    return CheckResult::unreadable;
  const std::vector<unsigned char>& b = image.bytes;
  if (b.size() < 8) return CheckResult::foreign;
  std::memcpy(&image.magic, b.data(), 4);
  std::memcpy(&image.version, b.data() + 4, 4);
  if (image.magic != kProjectMagic && image.magic != kOldProjectMagic) return CheckResult::foreign;
  if (!acceptedVersion(image.version)) return CheckResult::badVersion;

  const FileLayout& l = image.layout = layoutOf(image.magic, image.version);
  std::size_t at = 8 + settingsBytes(l);
  if (at > b.size()) return CheckResult::damaged;
  if (!wholeFile) return CheckResult::ok;

  // The counts sit at block 0xae / 0xb0 and 0xea0, or at their staging positions.
  const std::size_t shift = l.legacy ? 8 : 0;
  image.freeObjectCount = settingsValue<int16_t>(b.data(), l, 0xae - shift);
  image.freeTextCount = settingsValue<int16_t>(b.data(), l, 0xb0 - shift);
  const int32_t previewCount =
      settingsValue<int32_t>(b.data(), l, l.legacy ? 0xd48 : offsetof(ProjectSettings, previewCount));
  if (image.freeObjectCount < 0 || image.freeObjectCount > kMaxFreeObjects ||
      image.freeTextCount < 0 || image.freeTextCount > kMaxFreeTexts || previewCount < 0 ||
      previewCount > kMaxPoints)
    return CheckResult::damaged;

  auto take = [&](std::size_t n) {
    if (n > b.size() - at) return false;
    at += n;
    return true;
  };
  image.freeObjectsAt = at;
  if (!take(image.freeObjectCount * l.freeObjectSize)) return CheckResult::damaged;
  image.freeTextsAt = at;
  if (!take(image.freeTextCount * l.freeTextSize)) return CheckResult::damaged;
  for (int s = 0; s < l.slots; ++s) {
    int32_t n;
    if (!take(4)) return CheckResult::damaged;
    std::memcpy(&n, b.data() + at - 4, 4);
    if (n < 0 || n > kMaxPoints) return CheckResult::damaged;
    image.pointCount[s] = n;
    image.slotAt[s] = at;
    if (!take(n * (l.waypointSize + kTrackCount * kKeyBytes))) return CheckResult::damaged;
  }
  std::vector<std::size_t> previewAt;
  for (int32_t k = 0; k < previewCount; ++k) {
    int32_t index;
    if (!take(4)) return CheckResult::damaged;
    std::memcpy(&index, b.data() + at - 4, 4);
    if (index < 0 || index >= kMaxPoints) return CheckResult::damaged;
    previewAt.push_back(at);
    if (!take(kPreviewBytes)) return CheckResult::damaged;
  }

  // Every record the file needs is allocated now, before the open project is touched.
  for (int s = 0; s < l.slots; ++s) {
    for (int32_t i = 0; i < image.pointCount[s]; ++i) {
      Waypoint* w = allocateWaypoint();
      if (!w) return CheckResult::noMemory;
      image.records[s].push_back(w);
    }
  }
  for (std::size_t at : previewAt) {
    uint8_t* pixels = static_cast<uint8_t*>(std::malloc(kPreviewBytes));
    if (!pixels) return CheckResult::noMemory;
    int32_t index;
    std::memcpy(&index, b.data() + at - 4, 4);
    std::memcpy(pixels, b.data() + at, kPreviewBytes);
    image.previews.emplace_back(index, pixels);
  }
  return CheckResult::ok;
}

// Shows the message of a refused file: a foreign magic names the other product when the file
// is one of its projects; a damaged file gets the message of an unknown file.
void reportRefusedFile(CheckResult result, const ProjectImage& image) {
  if (result != CheckResult::foreign && result != CheckResult::damaged) return;
  const std::vector<unsigned char>& b = image.bytes;
  const bool otherProduct =
      result == CheckResult::foreign && b.size() >= 4 && b[3] == 'X' && b[2] == 'K' && b[1] == 'Q';
  modelHooks.showMessageBox(otherProduct ? kTextForeignProject : kTextUnknownProject, 10);
}

// ---------------------------------------------------------------------------------------------
// 3. Applying

// Empties the model before a file is read into it.
void clearModelForLoad() {
  clearProjectScene();
  freeAllWaypoints();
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
  const uint8_t* src = image.bytes.data() + 8;
  projectSettings.magic = image.magic;
  projectSettings.version = image.version;
  if (l.legacy) {
    // The staging area starts empty for every file, so nothing of an earlier load leaks in.
    std::memset(legacyStaging, 0, sizeof legacyStaging);
    if (image.version <= 768) resetLegacyStagingDefaults();
    for (int i = 0; i < l.pieceCount; ++i) {
      std::memcpy(legacyStaging + l.pieces[i].target, src, l.pieces[i].length);
      src += l.pieces[i].length;
    }
    applyLegacyStagingVersionDefaults(image.version);
    convertLegacySettings(image.magic == kProjectMagic ? 1 : 0);
    applyLaterDefaults();
  } else {
    std::memcpy(reinterpret_cast<uint8_t*>(&projectSettings) + l.pieces[0].target, src,
                l.pieces[0].length);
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

void applyFreeRecords(const ProjectImage& image) {
  const FileLayout& l = image.layout;
  const uint8_t* src = image.bytes.data() + image.freeObjectsAt;
  for (int i = 0; i < image.freeObjectCount; ++i, src += l.freeObjectSize) {
    if (l.freeObjectSize != sizeof(FreeObject)) std::memset(&freeObjects[i], 0, sizeof(FreeObject));
    std::memcpy(&freeObjects[i], src, l.freeObjectSize);
    if (image.version == 512 && freeObjects[i].sizeStatic < 0) freeObjects[i].sizeStatic = 0;
  }
  repairOverlayValues();
  src = image.bytes.data() + image.freeTextsAt;
  for (int i = 0; i < image.freeTextCount; ++i, src += l.freeTextSize) {
    if (l.freeTextSize != sizeof(FreeText)) std::memset(&freeTexts[i], 0, sizeof(FreeText));
    std::memcpy(&freeTexts[i], src, l.freeTextSize);
  }
}

void setOldEffectDefaults(Waypoint& w) {
  static const int16_t kEffects[48] = {
      0, 100, 0, 100, 0, 100, 0, 100, 0, 100, 0, 100, 0, 100, 0, 100, 0, 100, 0, 100, 1000, 0,
      100, 20, 0, 0, 100, 1000, 0, 100, 1000, 0, 100, 20, 0, 0, 100, 1000, 0, 100, 1000, 0, 100,
      20, 0, 0, 100, 1000};
  std::memcpy(w.effects, kEffects, sizeof kEffects);
}

void applySlots(ProjectImage& image, int progressOpen) {
  const FileLayout& l = image.layout;
  ProjectSettings& p = projectSettings;
  for (int s = 0; s < l.slots; ++s) {
    const int32_t n = image.pointCount[s];
    const uint8_t* src = image.bytes.data() + image.slotAt[s];
    for (KeyTrack& track : keyTracks[s].tracks) track.count = n;
    for (int32_t j = 0; j < n; ++j, src += l.waypointSize) {
      Waypoint* w = image.records[s][j];
      image.records[s][j] = nullptr;  // the table owns it from here
      std::memcpy(w, src, l.waypointSize);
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
    for (KeyTrack& track : keyTracks[s].tracks) {
      std::memcpy(track.keys, src, n * kKeyBytes);
      src += n * kKeyBytes;
    }
    if (progressOpen) modelHooks.updateProgress(static_cast<float>(s));
    if (p.currentPoint[s] == -1) p.currentPoint[s] = 0;
  }
  for (int s = 0; s < kRouteCount; ++s)
    for (KeyTrack& track : keyTracks[s].tracks)
      for (int32_t j = 0; j < track.count; ++j)
        if (track.keys[j].kind == keySmoothFlat1) track.keys[j].kind = keyLinear;
  for (auto& preview : image.previews) {
    std::free(cameraPointPreviews[preview.first]);  // a repeated index: the last one counts
    cameraPointPreviews[preview.first] = preview.second;
    preview.second = nullptr;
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
      if (w->lineStyleSlot >= kLineStyleSlots && p.version > 2048) w->lineStyleSlot = 0;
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
  rangeCurveFactor = p.flatMapMode == 1 ? kFlatMapRangeCurveFactor : 1.0;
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

// Writes and, on success, marks the project saved and drops the crash backup.
int32_t saveTo(const std::u16string& path) {
  if (writeProjectFile(path) != 0) return -1;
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
  if (saveTo(path) != 0) return -1;
  platform::u16ToArray(preferences.lastProjectPath, path);
  return 0;
}

std::u16string backupProjectPath() {
  const std::string folder = programDataFolder();
  if (folder.empty()) return u"";
  return platform::utf8ToUtf16(folder + "TlvTempProjectBackup.prj");
}

void writeBackupProject() {
  const std::u16string path = backupProjectPath();
  if (!path.empty()) writeProjectFile(path);
}

int32_t backupProjectExists() {
  const std::u16string path = backupProjectPath();
  if (path.empty()) return 0;
  std::FILE* f = std::fopen(platform::utf16ToUtf8(path).c_str(), "rb");
  if (!f) return 0;
  std::fclose(f);
  return 1;
}

void deleteBackupProject() {
  const std::u16string path = backupProjectPath();
  if (!path.empty()) platform::removeFile(platform::utf16ToUtf8(path));
}

int32_t loadProject(const std::u16string& path, int32_t restoringBackup) {
  auto image = std::make_unique<ProjectImage>();
  const CheckResult checked = checkProjectFile(path, *image, true);
  if (checked != CheckResult::ok) {
    reportRefusedFile(checked, *image);
    return refuseLoad();
  }

  clearModelForLoad();
  const int progressOpen = modelHooks.openProgress(kTextLoadingProject) == 0;
  applySettings(*image);
  applyFreeRecords(*image);
  applySlots(*image, progressOpen);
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

  modelHooks.rebuildAllRouteObjects();
  if (progressOpen) modelHooks.updateProgress(20.0f);
  const int32_t total = modelHooks.createAllSceneObjects(progressOpen ? 0 : -1, 0, 0);
  modelHooks.createAllSceneObjects(progressOpen ? 0 : -1, 1, total);
  if (progressOpen) {
    modelHooks.updateProgress(100.0f);
    modelHooks.closeProgress(0);
  }

  applyViewState();
  relinkObjectReferences();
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
  // The whole file is checked, so that a file the full load would refuse changes nothing here.
  auto image = std::make_unique<ProjectImage>();
  const CheckResult checked = checkProjectFile(path, *image, true);
  if (checked != CheckResult::ok) {
    reportRefusedFile(checked, *image);
    return refuseLoad();
  }
  clearModelForLoad();
  applySettings(*image);
  repairIndices();
  applyViewState();
  applyWeatherClouds();
  return 0;
}

int32_t openProject() {
  std::u16string path = platform::u16FromArray(preferences.lastProjectPath);
  if (!modelHooks.fileDialog(1, path, kTextProjectFilter)) return -1;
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
