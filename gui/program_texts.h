// The program's own words that the numbered text tables do not hold (the file dialog's title,
// labels, buttons, messages and size units; the place search's continent and country entries), in German,
// English, French and Italian.
#pragma once

enum class ProgramText : int {
  FileSaveAs, FileOpen, FileFolder, FileUp, FileName, FileAllFiles,
  FileFolderMissing, FileFolderUnreadable, FilePathTooLong, FileMissing, FileExistsReplace,
  // The place search's country list: its entries for all continents and all countries (their
  // leading blank sorts them first).
  PlaceContinents, PlaceCountries,
  // The file dialog's size units.
  FileBytes, FileKilobytes, FileMegabytes, FileGigabytes,
  Count
};

// The text in the language in use (activeLanguage, Automatic following the system); never
// null. Texts ending in ": " are followed by a name, FileExistsReplace follows one.
const char16_t* programText(ProgramText text);

// The same in one language (a UiLanguage value; Automatic and unknown values as programText).
const char16_t* programTextOfLanguage(ProgramText text, int language);
