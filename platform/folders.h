// Known folders (common application data, the program's folder, a private temporary folder)
// and small file-system queries used across the program.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// The common application-data folder: $XDG_DATA_HOME, else ~/.local/share; created when
// missing. Returns "" when no home folder is known.
std::string commonAppDataFolder();

// The folder of the running executable ("" if it cannot be found).
std::string executableFolder();

// Creates a folder and its parents (mode 0755); true when it exists afterwards.
bool makeFolders(const std::string& path);

// A fresh private folder (mode 0700) for files that must not be shared: inside
// $XDG_RUNTIME_DIR when set and usable, else a mkdtemp folder in /tmp. "" on failure.
std::string makePrivateTempFolder(const std::string& prefix);
// Where those folders are made: $XDG_RUNTIME_DIR when it is this user's folder, else $TMPDIR
// or /tmp.
std::string privateTempBase();

// Removes a folder and everything below it without following links. True on success.
bool removeFolderTree(const std::string& path);

bool fileExists(const std::string& path);
bool folderExists(const std::string& path);
// True when the folder can be read and holds at least one entry besides "." and "..".
bool folderHasEntries(const std::string& path);
// Size of a regular file in bytes, -1 when it is missing or not a regular file.
int64_t fileSize(const std::string& path);
bool removeFile(const std::string& path);

// An absolute path with every symbolic link, "." and ".." resolved in the longest leading part
// of `path` that exists; the parts after it are appended as written (they cannot be links, since
// they do not exist). "" when `path` is empty or relative and the current folder is unknown.
std::string resolveLinks(const std::string& path);

}  // namespace platform
