// Loading of the XML track formats (GPX, TCX, CRS, KML) into a TinyXML document, with the
// size and nesting checks that keep a hostile file from exhausting memory or the stack.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <tinyxml.h>

// Largest XML track file that is parsed. TinyXML's document takes several times the file's
// size in memory; a file this large already holds more points than an import may have.
constexpr std::size_t kMaxXmlTrackBytes = 512u * 1024u * 1024u;

// Deepest element nesting that is parsed. TinyXML parses and frees elements recursively, so a
// deeper file could overflow the stack; real track files nest fewer than twenty levels.
constexpr int kMaxXmlDepth = 256;

// Reads the file at `path` (UTF-8) and parses it into `document`. False when the file cannot
// be opened, is not a regular file, is larger than kMaxXmlTrackBytes, nests deeper than
// kMaxXmlDepth or is not XML that TinyXML accepts.
bool loadXmlTrackFile(const std::string& path, TiXmlDocument& document);

// The deepest element nesting in `text`, counted as TinyXML would parse it (comments, CDATA,
// declarations and quoted attribute values skipped). Stops counting once `limit` is passed.
int xmlNestingDepth(std::string_view text, int limit);

// The text of an element (of its first child when that is text), or "" when it has none.
const char* xmlText(const TiXmlElement* element);
