// Test fixtures of the object catalogue: a private data folder with pack descriptions, the
// test pack's libraries, object folders and list files, and capture of the catalogue's hooks.
#pragma once
#include <string>
#include <vector>

namespace catalogue_test {

// A fresh data folder with "3vozer/info/locales" and "3vozer/info/images"; removed by the
// destructor. Also points XDG_DATA_HOME into it and resets the pack tables.
class DataFolder {
 public:
  DataFolder();
  ~DataFolder();
  const std::string& path() const { return path_; }
  // Writes a scrambled description "3vozer/info/<name>" from lines joined with CR LF.
  void writeDescription(const std::string& name, const std::vector<std::string>& lines,
                        bool finalLineEnd = true);
  // Copies the test pack's locale and image libraries in as lib<base>_x64.so.
  void installLibraries(const std::string& base, bool locale = true, bool image = true);
  // Installs the library without DLLApplyEffect as both libraries of a pack.
  void installLibrariesWithoutExport(const std::string& base);
  // Writes a file below the data folder, creating its folders.
  void writeFile(const std::string& relative, const std::string& bytes);
  void writeUtf16File(const std::string& relative, const std::u16string& text);

 private:
  std::string path_;
};

// Messages captured from the catalogue's hooks since the last reset.
extern std::vector<std::string> notices;
extern std::vector<std::vector<std::u16string>> errorBoxes;
void captureHooks();

}  // namespace catalogue_test
