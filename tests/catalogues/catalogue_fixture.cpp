// Test fixtures of the object catalogue.
#include "tests/catalogues/catalogue_fixture.h"

#include <cstdlib>
#include <cstring>
#include <fstream>

#include "catalogues/catalogue_hooks.h"
#include "catalogues/object_packs.h"
#include "catalogues/pack_objects.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "tools/packgen/pack_writer.h"

namespace catalogue_test {

// Gives each catalogue test a private data folder and freshly reset global state, then lets the
// test fill that folder with descriptions, libraries and other files. The constructor has to run
// before a load: it makes the folders, redirects the application data path, zeroes the pack tables
// and installs the hooks. During a load the hooks append to the two vectors here, which the test
// reads afterwards. Vectors, tables and environment are shared by the whole process, so two
// DataFolder objects must not be in use at once.
std::vector<std::string> notices;
std::vector<std::vector<std::u16string>> errorBoxes;

// The lambdas capture nothing and write to the namespace's own vectors, so the hooks stay valid
// after this function and after the DataFolder that called it.
void captureHooks() {
  notices.clear();
  errorBoxes.clear();
  catalogueNoticeHook = [](const std::string& message) { notices.push_back(message); };
  catalogueErrorBoxHook = [](const std::vector<std::u16string>& lines) {
    errorBoxes.push_back(lines);
  };
}

namespace {
void copyFile(const std::string& from, const std::string& to) {
  std::ifstream in(from, std::ios::binary);
  std::ofstream out(to, std::ios::binary);
  out << in.rdbuf();
}
}  // namespace

DataFolder::DataFolder() {
  path_ = platform::makePrivateTempFolder("tlv-catalogue-test");
  platform::makeFolders(path_ + "/3vozer/info/locales");
  platform::makeFolders(path_ + "/3vozer/info/images");
  // The last argument replaces a value already set, so the lists of the user who runs the tests
  // are neither read nor overwritten.
  setenv("XDG_DATA_HOME", (path_ + "/appdata").c_str(), 1);
  catalogueDataFolder = path_;
  std::memset(objectPacks, 0, sizeof objectPacks);
  objectPackCount = 0;
  std::memset(packObjects, 0, sizeof(PackObject) * loadablePackCapacity * packObjectCapacity);
  currentPackIndex = 0;
  catalogueLanguage = 2;
  captureHooks();
}

DataFolder::~DataFolder() { platform::removeFolderTree(path_); }

void DataFolder::writeDescription(const std::string& name, const std::vector<std::string>& lines,
                                  bool finalLineEnd) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    text += lines[i];
    // With finalLineEnd false the last line stays open: "a" and "b" become "a\r\nb".
    if (i + 1 < lines.size() || finalLineEnd) text += "\r\n";
  }
  packtools::writeScrambledDescription(path_ + "/3vozer/info/" + name,
                                       platform::utf8ToUtf16(text));
}

void DataFolder::installLibraries(const std::string& base, bool locale, bool image) {
  if (locale) copyFile(TEST_LOCALE_LIBRARY, path_ + "/3vozer/info/locales/lib" + base + "_x64.so");
  if (image) copyFile(TEST_IMAGE_LIBRARY, path_ + "/3vozer/info/images/lib" + base + "_x64.so");
}

void DataFolder::installLibrariesWithoutExport(const std::string& base) {
  copyFile(TEST_NO_EXPORT_LIBRARY, path_ + "/3vozer/info/locales/lib" + base + "_x64.so");
  copyFile(TEST_NO_EXPORT_LIBRARY, path_ + "/3vozer/info/images/lib" + base + "_x64.so");
}

void DataFolder::writeFile(const std::string& relative, const std::string& bytes) {
  std::string full = path_ + "/" + relative;
  platform::makeFolders(platform::folderOf(full));
  // The temporary stream closes at the end of this statement, so the bytes are on disk when a
  // following load opens the file.
  std::ofstream(full, std::ios::binary) << bytes;
}

void DataFolder::writeUtf16File(const std::string& relative, const std::u16string& text) {
  std::string full = path_ + "/" + relative;
  platform::makeFolders(platform::folderOf(full));
  packtools::writePlainUtf16(full, text);
}

}  // namespace catalogue_test
