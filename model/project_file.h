// The project file: writing (save, save as, crash backup), reading with validation and the
// conversion of older versions, and the open command.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Saves to the current project file (preference lastProjectPath), or runs saveProjectAs when
// there is none; 0 after a complete write, -1 when the file cannot be written (the user is told
// with text 39, the project stays marked modified and the previous file stays as it was).
// Temporary files that an interrupted earlier save of the same file left beside it are removed.
int32_t saveProject();

// Asks for a file name, then writes; -1 on cancel or a failed write, else 0. A name longer
// than lastProjectPath holds (511 characters) is refused with text 25 before anything is
// written, so that a later Save never goes to a cut name; openProject refuses such a name with
// text 13.
int32_t saveProjectAs();

// Whether lastProjectPath holds `path` whole.
bool projectPathFits(std::u16string_view path);

// Writes the crash backup (after removing the temporary files killed writes of it left);
// failures are silent. Nothing happens while another running copy owns the program folder;
// once that copy has ended normally (its backup removed), this copy takes the backup over.
void writeBackupProject();
// Removes the temporary files that killed writes of the crash backup left in the program
// folder (none while another running copy owns it, which may be writing one); how many.
int32_t removeStaleBackupFiles();

// Writes the whole project to `path` (extension as given) through a temporary file; 0 when
// every byte reached the disk, -1 otherwise (the old file is then untouched). Changes neither
// projectModified nor the backup.
int32_t writeProjectFile(const std::u16string& path);

// Makes a file name end in ".prj" (an existing ".PRJ" in any case becomes lower case).
void ensureProjectExtension(std::u16string& name);

// Number of camera points that have a preview.
int32_t countCameraPointPreviews();

// The crash backup's path: <common app data>/Qorvane/Trelvana 15/TlvTempProjectBackup.prj.
std::u16string backupProjectPath();
// 1 when the backup file can be opened for reading, else 0; 0 as well while another running
// copy owns the program folder (that backup is no crash's).
int32_t backupProjectExists();
// Removes the backup file; a missing file is no error. Never another running copy's.
void deleteBackupProject();

// Reads a project file into the model and rebuilds what derives from it; 0 loaded, -1 failed.
// `restoringBackup` 1 marks the file as the crash backup (kept, project marked modified).
// A file that cannot be read, is foreign, of an unknown version, truncated or inconsistent is
// refused and the project that was open stays as it was.
int32_t loadProject(const std::u16string& path, int32_t restoringBackup);

// Reads only the settings block of a project file (after the same checks); 0 read, -1 failed.
int32_t loadProjectSettingsOnly(const std::u16string& path);

// The open command: file dialog, map-layer comparison, load; 0 opened, -1 cancelled or failed.
int32_t openProject();

// UI texts of the project files.
constexpr int32_t kTextForeignProject = 34;   // belongs to another product
constexpr int32_t kTextUnknownProject = 33;   // unknown file
constexpr int32_t kTextCannotWrite = 39;      // the file could not be written
constexpr int32_t kTextCannotOpen = 13;       // the file could not be opened
constexpr int32_t kTextCannotCreate = 25;     // the file could not be created
constexpr int32_t kTextNoMemory = 16;         // not enough memory
constexpr int32_t kTextLoadingProject = 457;  // progress title
constexpr int32_t kTextProjectFilter = 520;
