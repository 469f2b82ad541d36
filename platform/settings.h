// The read-only machine settings file that stands in for the registry keys the program reads.
// INI style: "[key path]" sections (backslashes as in the registry), "name=value" entries.
#pragma once

#include <string>

namespace platform {

// Uses this settings file instead of the usual places (tests, tools). "" restores the default
// lookup: "trelvana.conf" next to the executable, then "/etc/trelvana/trelvana.conf".
void setSettingsFile(const std::string& path);

// The settings file in use, "" when none exists.
std::string settingsFilePath();

// Reads a string value; false when the file, the key or the value is missing. Key paths and
// value names compare without regard to case, as the registry does.
bool readSettingString(const std::u16string& keyPath, const std::u16string& valueName,
                       std::u16string& value);

}  // namespace platform
