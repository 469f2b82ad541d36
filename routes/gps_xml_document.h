// Loading of the XML track formats (GPX, TCX, CRS, KML) into a TinyXML document, with the
// size and nesting checks that keep a hostile file from exhausting memory or the stack.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <tinyxml.h>

#include "routes/gps_track_points.h"

// Largest XML track file that is read. The long lists in it are parsed batch by batch (see
// XmlTrackDocument); a file this large already holds more points than an import may have.
constexpr std::size_t kMaxXmlTrackBytes = 512u * 1024u * 1024u;

// Largest part of an XML track that TinyXML holds as one tree: the whole file less the
// contents parsed in batches.
constexpr std::size_t kMaxXmlTreeBytes = 64u * 1024u * 1024u;

// Most memory that the tree of that part may take, as estimated from its elements,
// attributes and text before TinyXML parses it. TinyXML takes 15 bytes per byte of a typical
// waypoint list but over 50 for a list of tiny elements, so the text size alone bounds
// nothing; a document estimated above this is refused.
constexpr std::size_t kMaxXmlTreeMemory = 256u * 1024u * 1024u;

// Largest point element (a track, route or training point, a KML coordinate or time) in a
// long list: a real one is a few hundred bytes; a larger one is a broken or hostile file.
constexpr std::size_t kMaxXmlPointBytes = 64 * 1024;

// Most memory, as estimated like kMaxXmlTreeMemory, that any other child of a long list (for
// instance a KML track's per-point data arrays) may take when its batch is parsed.
constexpr std::size_t kMaxXmlPieceMemory = 32u * 1024u * 1024u;

// Deepest element nesting that is parsed. TinyXML parses and frees elements recursively, so a
// deeper file could overflow the stack; real track files nest fewer than twenty levels.
constexpr int kMaxXmlDepth = 256;

// Contents of list elements larger than this are parsed in batches of about this size.
constexpr std::size_t kXmlBatchBytes = 256 * 1024;

// A part of the document text whose content is parsed batch by batch (positions in the text
// the document keeps).
struct XmlCut {
  std::size_t startTagClose = 0;  // the ">" of the element's start tag
  std::size_t contentBegin = 0;
  std::size_t contentEnd = 0;     // where the element's end tag begins
  std::vector<std::size_t> batchEnds;
  // How many direct children of each name the content holds, as the scan found them.
  std::vector<std::pair<std::string, std::size_t>> childCounts;
  bool countsIncomplete = false;  // more kinds of children than were counted
};

// An XML track file parsed with TinyXML. The content of a long list (the points of a track
// segment, of a route, of a training track) is not held as one tree: the document keeps a
// skeleton without those contents and parses them batch by batch while a reader walks them,
// so that a large track needs little memory and is parsed at cache speed. Every batch is
// parsed by TinyXML as the content of its element, so the document reads exactly as the
// whole file would.
class XmlTrackDocument {
 public:
  // Reads and parses the file at `path` (UTF-8); `cutNames` (null-terminated, may be null)
  // names the elements whose large contents are parsed in batches, `pointNames` (likewise)
  // the point elements among their children. False when the file cannot be opened, is not a
  // regular file, is larger than kMaxXmlTrackBytes, nests deeper than kMaxXmlDepth, holds
  // more than kMaxXmlTreeBytes or kMaxXmlTreeMemory outside its batches, has a point over
  // kMaxXmlPointBytes or another child of a list over kMaxXmlPieceMemory, or is not XML that
  // TinyXML accepts (its batches are checked as they are walked: see forEachChild).
  bool load(const std::string& path, const char* const* cutNames,
            const char* const* pointNames = nullptr);

  const TiXmlElement* root() const { return skeleton_.RootElement(); }

  // Calls `visit` for each child element named `name` of `parent`, in document order, those
  // of its batches included, until `visit` returns false. Returns 1 when all were visited, 0
  // when `visit` stopped, -1 when a batch does not parse (the document is then broken).
  int forEachChild(const TiXmlElement* parent, const char* name,
                   const std::function<bool(const TiXmlElement*)>& visit) const;

  // The number of child elements named `name` of `parent`. For a cut element this is the
  // count of the scan, without parsing its batches: a count pass uses it, and the fill pass
  // that walks the batches finds any that do not parse.
  std::size_t countChildren(const TiXmlElement* parent, const char* name) const;

  // True when `parent` has a child element named `name`.
  bool hasChild(const TiXmlElement* parent, const char* name) const;

  // True when every batch parses; the batches a reader did not walk are parsed now.
  bool allBatchesParse() const;

 private:
  bool parseBatch(std::size_t cut, std::size_t batch, TiXmlDocument& document) const;

  TiXmlDocument skeleton_;
  std::unique_ptr<char[]> text_;  // the document text the batches are cut from
  std::size_t textLength_ = 0;
  std::string prolog_;  // declaration and whatever precedes the root element
  std::vector<XmlCut> cuts_;
  std::unordered_map<const TiXmlElement*, std::size_t> byElement_;
  mutable std::vector<std::vector<char>> batchParsed_;
};

// The document of the XML track file at `path` for one pass of a reader. The count pass
// parses the file and keeps the document; the fill pass that follows takes it over when the
// file is still the same (device, inode, size and modification time), so that the skeleton is
// built once per import. Null when XmlTrackDocument::load fails.
std::shared_ptr<const XmlTrackDocument> xmlTrackDocument(const std::string& path, GpsPass pass,
                                                         const char* const* cutNames,
                                                         const char* const* pointNames = nullptr);

// Frees a document kept by a count pass whose fill pass never came.
void releaseXmlTrackDocument();

// The deepest element nesting in `text`, counted as TinyXML would parse it (comments, CDATA,
// declarations and quoted attribute values skipped). Stops counting once `limit` is passed.
int xmlNestingDepth(std::string_view text, int limit);

// The text of an element (of its first child when that is text), or "" when it has none.
const char* xmlText(const TiXmlElement* element);
