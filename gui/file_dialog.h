// The open and save file dialogs, drawn by the toolkit itself: a folder's sub-folders and files
// with sizes and dates, a path and a name field, the caller's filters, keyboard navigation and
// the folder of the last dialog remembered for the next one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/gui_window.h"

enum FileDialogMode : int32_t { FileDialogSave = 0, FileDialogOpen = 1 };

// The height of the dialog's title band; the rows of fields, list and buttons lie below it.
constexpr int32_t fileDialogTitleHeight = 36;

// Room of the path buffer the callers pass, in characters with the terminator.
constexpr int32_t fileDialogPathSize = 2532;

// Asks for a file. `path` (fileDialogPathSize characters) names the starting folder by its
// folder part ('/' or '\'); it is cut to that folder, and on success holds the chosen path.
// `filter` is the double-zero-terminated list of description and "*.a;*.b" pattern pairs.
// The filter index is the 1-based filter to start with (0 the first); a save reports the one
// in use back. Returns 1 when a file was chosen, 0 when cancelled or no window can be opened.
int32_t fileDialog(GuiWindow* owner, char16_t* path, const char16_t* filter, int32_t mode,
                   int32_t* filterIndex);

// The laid-out area of the main window (its horizontal origin and width), over which the
// dialog is centred; the main window layout sets these, without them the dialog is centred on
// the screen.
extern const int32_t* layoutOriginXSource;
extern const int32_t* layoutWidthSource;

// The message line of the open dialog ("" without one or without an open dialog).
std::u16string fileDialogMessage();

// The folder the last dialog ended in (UTF-8); the next dialog without a folder starts there.
extern std::string lastDialogFolder;

// ---- the parts of the dialog that need no window -------------------------------------------

struct FolderEntry {
  std::u16string name;
  bool folder = false;
  uint64_t size = 0;
  int64_t modified = 0;   // seconds since 1970
};

struct FileFilter {
  std::u16string description;
  std::vector<std::u16string> patterns;
};

// The pairs of a double-zero-terminated filter text (at most 64 pairs).
std::vector<FileFilter> parseFileFilter(const char16_t* filter);

// Whether a file name matches a pattern with '*' and '?' (letters A-Z without case).
bool matchesFilePattern(const std::u16string& name, const std::u16string& pattern);

// Reads a folder: sub-folders first, then files matching any of the patterns (all files for
// none), each group sorted by name; hidden entries (".name") are left out. False when the
// folder cannot be read.
bool readFolder(const std::string& folder, const std::vector<std::u16string>& patterns,
                std::vector<FolderEntry>& entries);

// "0 bytes", "12 KB", "3.4 MB", "1.2 GB".
std::u16string formatFileSize(uint64_t size);
// "YYYY-MM-DD HH:MM" in local time.
std::u16string formatFileDate(int64_t seconds);

// The folder part of a path with its trailing separator ('/' or '\'); empty without one.
std::u16string folderPartOf(const std::u16string& path);
