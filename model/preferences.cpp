// The preferences record and its file.
#include "model/preferences.h"

#include <cstring>
#include <vector>

#include "model/live_copies.h"
#include "model/model_hooks.h"
#include "platform/display.h"
#include "platform/file_io.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "platform/text.h"

Preferences preferences{};

namespace {

constexpr int32_t kTextDesktopTooSmall = 21;

void storeDefaults(const std::u16string& dataFolder) {
  Preferences& p = preferences;
  std::memset(&p, 0, sizeof p);
  p.outputQuality = 2;
  p.videoOutputFormat = 6;
  p.windowState = 1;
  p.quickHelpOn = 1;
  platform::u16ToArray(p.videosFolder, dataFolder + u"Videos/");
  platform::u16ToArray(p.lastProjectPath, dataFolder + u"Projects/");
  platform::u16ToArray(p.imagesFolder, dataFolder + u"Images/");
  platform::u16ToArray(p.mapCacheFolder, dataFolder + u"MapCache/");
  platform::u16ToArray(p.mapsFolder, dataFolder + u"Maps/");
  platform::u16ToArray(p.fontStylesFolder, dataFolder + u"Font/");
  const int32_t rect[4] = {65536, 65536, 1024, 720};
  std::memcpy(p.mainWindowRect, rect, sizeof rect);
  std::memcpy(p.restoredWindowRect, rect, sizeof rect);
  p.fullFrameImages = 1;
  p.jpegQuality = 85;
  p.deinterlaceEnabled[0] = 1;
  p.deinterlaceEnabled[1] = 1;
  p.deinterlaceThreshold = 50;
  p.deinterlaceStrength = 50;
  p.videoSafeAreaPercent = 10;
  p.overlayBackdrop = 1;
  p.eyeDistance = 60;
  p.wmvQuality = 3;
  p.movieBitRate = 3;
  p.cameraPreviewCalculation = 2;
  platform::u16ToArray(p.lineStylesFolder, dataFolder + u"LineStyles/");
  p.promoIndex = 1;
  p.cameraPasteMask = -1;
  p.startDialogChoices[0] = 1;
  const int32_t gps[8] = {1, 1, 0, -1, -1, -1, 0, 1};
  std::memcpy(p.gpsImportOptions, gps, sizeof gps);
}

}  // namespace

std::string programDataFolder() {
  std::string common = platform::commonAppDataFolder();
  if (common.empty()) return "";
  std::string folder = platform::joinPath(common, "Qorvane/Trelvana 15");
  platform::makeFolders(folder);
  return folder + "/";
}

bool makeDefaultFolders() {
  const std::string folder = programDataFolder();
  if (folder.empty()) return false;
  bool made = true;
  // Every default folder of the preferences: a first file dialog opens in each of them.
  for (const char* name :
       {"Projects", "Videos", "Images", "Maps", "MapCache", "Font", "LineStyles"})
    made = platform::makeFolders(folder + name) && made;
  return made;
}

std::string preferencesFilePath() {
  std::string folder = programDataFolder();
  return folder.empty() ? "" : folder + "Trelvana 15.prf";
}

void loadPreferences() {
  const std::string folder = programDataFolder();
  storeDefaults(platform::utf8ToUtf16(folder));

  // Without a display the size cannot be judged; the window code reports that case itself.
  int width = 0, height = 0;
  if (platform::desktopSize(width, height) && (width < 1024 || height < 720)) {
    modelHooks.showErrorBox(kTextDesktopTooSmall);
    modelHooks.exitProgram(0);
    return;
  }

  preferences.windowState = 1;
  std::vector<unsigned char> data;
  if (!folder.empty() &&
      platform::readWholeFile(preferencesFilePath(), data, 64 * 1024 * 1024)) {
    // A short file overwrites only the bytes it has; the rest keep their defaults.
    std::memcpy(&preferences, data.data(), std::min(data.size(), sizeof preferences));
  }
  if (static_cast<uint32_t>(preferences.previewQuality) > 2) preferences.previewQuality = 1;
  if (static_cast<uint32_t>(preferences.outputQuality) > 2) preferences.outputQuality = 2;
  modelHooks.setUiLanguage(preferences.uiLanguage);
}

bool savePreferences() {
  // Two copies on one account would each write their whole record at exit, and the last one
  // to end would undo what the other was told to keep. The copy that owns the program folder
  // writes at exit; a copy beside it writes only the settings its user confirms.
  if (anotherCopyOwnsProgramFolder()) return true;
  return writePreferences();
}

bool writePreferences() {
  const std::string path = preferencesFilePath();
  if (path.empty()) return false;
  return platform::writeFileSafely(path, &preferences, sizeof preferences);
}
