// Installed object packs: discovery of the scrambled pack descriptions in the data folder's
// "3vozer/info", their two tokenizers, and the packs' locale and image libraries.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/module.h"

constexpr int objectPackCapacity = 50;
// The object table holds the objects of 20 packs; no more packs are accepted than it can hold.
constexpr int loadablePackCapacity = 20;
constexpr int tokenCapacity = 512;
constexpr int thumbnailWidth = 112;
constexpr int thumbnailHeight = 84;
constexpr int32_t thumbnailIndexBase = 0x10000;

struct ObjectPack {
  int16_t descriptionKind;      // 1: style counts and names come from the description/library
  char16_t descriptionFile[32]; // file name in "3vozer/info"
  char16_t path[32];            // folder under "3vozer/objects"; the pack's identity
  char16_t name[33];            // base name of both libraries
  int32_t objectCount;          // object rows of the description (at most 10000)
  int32_t titleIndex;           // locale index of the pack title
  platform::ModuleHandle localeLibrary;
  platform::ModuleHandle imageLibrary;
  int32_t productNumber;
  int32_t maxTypes;             // number of categories; category c is named by entry c + 1
};

using DllApplyEffectProc = const void* (*)(int32_t);

extern ObjectPack objectPacks[objectPackCapacity];
extern int32_t objectPackCount;
extern char16_t tokenBuffer[tokenCapacity];
extern DllApplyEffectProc dllApplyEffectProc;
// The data folder (UTF-8) under which "3vozer" lies; set before loading.
extern std::string catalogueDataFolder;

// Results of the tokenizers.
enum TokenResult : int { TokenEnd = -1, TokenValue = 0, TokenTag = 1, TokenLineEnd = 2 };

// An opened description or info text: the whole file in memory and a read position.
struct TokenSource {
  std::vector<unsigned char> bytes;
  std::size_t position = 0;
  bool scrambled = true;
  // Opens a file of at most `maxBytes`; false when it cannot be read.
  bool open(const std::string& path, std::size_t maxBytes = 16u << 20);
  // The next 16-bit unit as stored; false at the end of the file.
  bool nextUnit(uint16_t& unit);
};

// Reads the next token of a scrambled description into `output` (512 units; longer tokens are
// cut and the rest skipped). Returns TokenEnd, TokenValue, TokenTag or TokenLineEnd.
int readScrambledToken(TokenSource& file, char16_t* output);

// The same tokenizer for plain UTF-16 text with double-quoted tokens; writes into tokenBuffer.
int readPlainToken(TokenSource& file);

// Reads the description `fileName` of "3vozer/info" into `pack`; 0 on success, non-zero when
// the file cannot be opened or its name is not a plain file name.
int readPackDescription(const std::u16string& fileName, ObjectPack& pack);

// Finds every "*.tlv" description, reads it and loads the pack's two libraries; accepted packs
// fill objectPacks[0 .. objectPackCount-1]. Always returns 0.
int loadObjectPacks();

// Loads both libraries of objectPacks[objectPackCount]: 0 when both loaded, -1 when one failed
// and an obsolete library exists, -2 when one failed and none exists.
int loadPackLibraries();

// True when a library base name is made only of letters, digits, '_' and '-'.
bool isAcceptablePackLibraryName(const std::u16string& name);

// The text of a locale-library index of a pack, copied; empty when the pack has no library or
// the library answers nothing.
std::u16string packLocaleText(const ObjectPack& pack, int32_t index);

// The 112 x 84 RGBA thumbnail of a pack object (owned by the image library, writable); null when
// there is none.
uint8_t* packThumbnail(const ObjectPack& pack, int32_t thumbnailIndex);

// The start-up step that loads the whole object catalogue from a data folder: the packs, their
// libraries and titles, and every pack's objects. Returns the pack titles joined by "|".
std::u16string loadObjectCatalogue(const std::string& dataFolder);
