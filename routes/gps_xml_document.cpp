// Loading of the XML track formats (GPS exchange, training centre, course, KML) into a
// TinyXML document, with the size and nesting checks that keep a hostile file from exhausting
// memory or the stack.
#include "routes/gps_xml_document.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "routes/gps_regular_file.h"

namespace {

// The scanned text written back in place: it only ever shrinks, so every byte is moved to
// a position the scan has already passed.
struct CompactText {
  char* data = nullptr;
  std::size_t size = 0;
  void append(const char* from, std::size_t length) {
    std::memmove(data + size, from, length);
    size += length;
  }
};

// Where the scan is to cut the large contents of some elements out for batch parsing, and
// what the scan found TinyXML's trees of the document would cost.
struct CutPlan {
  const char* const* names = nullptr;  // element names whose content is cut; null-terminated
  const char* const* pointNames = nullptr;  // children of those held to kMaxXmlPointBytes
  std::size_t threshold = kXmlBatchBytes;  // contents smaller than this stay in place
  std::size_t batchBytes = kXmlBatchBytes;
  std::size_t rootStart = std::string::npos;  // where the root element begins
  std::vector<XmlCut> cuts;
  std::size_t skeletonCost = 0;  // estimated bytes of the tree without the cut contents
  std::size_t totalCost = 0;     // estimated bytes of the tree of the whole text
  bool refused = false;          // a piece of a list is over its bounds
};

// What TinyXML takes in memory per node, measured on its parser with a margin: an element
// with its attribute list about 224 bytes, an attribute 128, a text, comment or other node
// 112-128, and each byte of names, values and text about twice (strings grow by doubling).
// The estimate is made on the text before TinyXML sees it, so that a file of many tiny
// elements (over 50 bytes of tree per byte of text) is refused instead of parsed.
constexpr std::size_t kElementCost = 256;
constexpr std::size_t kAttributeCost = 160;
constexpr std::size_t kOtherNodeCost = 160;
constexpr std::size_t kCostPerByte = 2;

bool startsWith(std::string_view text, std::size_t at, std::string_view prefix) {
  return text.size() - at >= prefix.size() && text.compare(at, prefix.size(), prefix) == 0;
}

bool startsWithNoCase(std::string_view text, std::size_t at, std::string_view prefix) {
  if (text.size() - at < prefix.size()) return false;
  for (std::size_t k = 0; k < prefix.size(); ++k) {
    char c = text[at + k];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    if (c != prefix[k]) return false;
  }
  return true;
}

bool isXmlSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool isNameChar(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         c == '_' || c == '-' || c == '.' || c == ':' || c >= 128;
}

// TinyXML passes over byte-order marks where it skips blanks, but only once it knows the
// text is UTF-8; both readings are tried.
std::size_t skipXmlSpace(std::string_view text, std::size_t p, bool skipMarks) {
  const std::size_t n = text.size();
  while (p < n) {
    if (skipMarks && n - p >= 3 && static_cast<unsigned char>(text[p]) == 0xEF) {
      unsigned char b1 = static_cast<unsigned char>(text[p + 1]);
      unsigned char b2 = static_cast<unsigned char>(text[p + 2]);
      if ((b1 == 0xBB && b2 == 0xBF) || (b1 == 0xBF && (b2 == 0xBE || b2 == 0xBF))) {
        p += 3;
        continue;
      }
    }
    if (!isXmlSpace(text[p])) break;
    ++p;
  }
  return p;
}

// The end of an XML declaration as TinyXML reads it: its version, encoding and standalone
// values may hold a quoted ">", anything else ends at the first ">". Returns npos where
// TinyXML would stop with an error.
std::size_t endOfDeclaration(std::string_view text, std::size_t p, bool skipMarks) {
  const std::size_t n = text.size();
  while (p < n) {
    if (text[p] == '>') return p + 1;
    p = skipXmlSpace(text, p, skipMarks);
    if (p >= n) break;
    if (startsWithNoCase(text, p, "version") || startsWithNoCase(text, p, "encoding") ||
        startsWithNoCase(text, p, "standalone")) {
      while (p < n && isNameChar(static_cast<unsigned char>(text[p]))) ++p;
      p = skipXmlSpace(text, p, skipMarks);
      if (p >= n || text[p] != '=') return std::string_view::npos;
      p = skipXmlSpace(text, p + 1, skipMarks);
      if (p < n && (text[p] == '"' || text[p] == '\'')) {
        std::size_t end = text.find(text[p], p + 1);
        if (end == std::string_view::npos) return std::string_view::npos;
        p = end + 1;
      } else {
        while (p < n && !isXmlSpace(text[p]) && text[p] != '/' && text[p] != '>') {
          if (text[p] == '"' || text[p] == '\'') return std::string_view::npos;
          ++p;
        }
      }
    } else {
      while (p < n && text[p] != '>' && !isXmlSpace(text[p])) ++p;
    }
  }
  return std::string_view::npos;
}

// TinyXML's test for the first character of an element name.
bool beginsElementName(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 128;
}

}  // namespace

namespace {

// The element name of the start tag written at `markupStart` of `out`: the name characters
// after its "<".
std::string_view startTagName(const CompactText& out, std::size_t markupStart) {
  std::string_view tag(out.data + markupStart, out.size - markupStart);
  std::size_t nameEnd = 1;
  while (nameEnd < tag.size() && isNameChar(static_cast<unsigned char>(tag[nameEnd]))) ++nameEnd;
  return tag.substr(1, nameEnd - 1);
}

// Walks the markup of `text` as TinyXML would parse it and returns the deepest element
// nesting, stopping once `limit` is passed. With `out`, the text is copied there without the
// runs of blanks between two markup items: TinyXML drops such blank text anyway (it
// condenses white space), and building and deleting a node for each of them costs a third of
// its parsing time on a large track. With `plan` as well, the large contents of the elements
// it names are marked for parsing in batches (positions in `out`).
int scanXml(std::string_view text, int limit, CompactText* out, CutPlan* plan) {
  if (!out) plan = nullptr;
  int depth = 0;
  int deepest = 0;
  int cutDepth = -1;  // depth of the element whose content is being cut; -1 for none
  XmlCut cut;
  std::size_t i = 0;
  const std::size_t n = text.size();
  std::size_t copied = 0;  // everything before this is in `out` or dropped
  // Cost of the nodes met so far in the current cut element, and in the current piece of
  // it (a child with the text before it); where the current piece began in `out`.
  std::size_t cutCost = 0, pieceCost = 0, pieceStart = 0;
  bool pieceIsPoint = false;
  auto account = [&](std::size_t cost) {
    if (!plan) return;
    plan->totalCost += cost;
    if (cutDepth >= 0) {
      cutCost += cost;
      pieceCost += cost;
    } else {
      plan->skeletonCost += cost;
    }
  };
  auto keepText = [&](std::size_t upTo) {
    if (!out || upTo <= copied) return;
    bool blank = true;
    for (std::size_t k = copied; k < upTo && blank; ++k) blank = isXmlSpace(text[k]);
    if (!blank) {
      out->append(text.data() + copied, upTo - copied);
      account(kOtherNodeCost + kCostPerByte * (upTo - copied));
    }
    copied = upTo;
  };
  // A piece of a cut element's content has ended: refused when it is over its bounds.
  auto pieceEnds = [&](std::size_t at) -> bool {
    if (pieceCost > kMaxXmlPieceMemory || (pieceIsPoint && at - pieceStart > kMaxXmlPointBytes)) {
      plan->refused = true;
      return false;
    }
    pieceStart = at;
    pieceCost = 0;
    pieceIsPoint = false;
    return true;
  };
  auto keepMarkup = [&](std::size_t upTo) {
    if (out) out->append(text.data() + copied, upTo - copied);
    copied = upTo;
  };
  auto keepRest = [&]() {
    if (out && copied < n) out->append(text.data() + copied, n - copied);
    copied = n;
  };
  auto skipPast = [&](std::size_t from, std::string_view end) -> bool {
    std::size_t at = text.find(end, from);
    if (at == std::string_view::npos) return false;
    i = at + end.size();
    return true;
  };
  while (i < n) {
    if (text[i] != '<') {
      const void* next = std::memchr(text.data() + i, '<', n - i);
      i = next ? static_cast<std::size_t>(static_cast<const char*>(next) - text.data()) : n;
      continue;
    }
    keepText(i);
    const std::size_t markupStart = out ? out->size : 0;
    bool opened = false;        // this markup opened an element with content
    bool elementStart = false;  // this markup was an element's start tag
    bool endTag = false;
    std::size_t attributes = 0;  // '=' outside quotes in a start tag: one per attribute
    const std::size_t markupBegin = i;
    // Where the parser would stop with an error, nothing deeper can be built: stop counting.
    if (startsWithNoCase(text, i, "<?xml")) {
      // A declaration whose end is in doubt (a quoted ">" in it) could hide elements from
      // this count: such a file is refused.
      std::size_t first = text.find('>', i + 5);
      if (first == std::string_view::npos) break;
      if (endOfDeclaration(text, i + 5, false) != first + 1 ||
          endOfDeclaration(text, i + 5, true) != first + 1) {
        return limit + 1;
      }
      i = first + 1;
    } else if (startsWith(text, i, "<!--")) {
      if (!skipPast(i + 4, "-->")) break;
    } else if (startsWith(text, i, "<![CDATA[")) {
      if (!skipPast(i + 9, "]]>")) break;
    } else if (i + 1 < n && text[i + 1] == '/') {
      endTag = true;
      if (plan && cutDepth == depth) {
        // The end of a cut element: its content becomes batches when it is large enough;
        // a smaller one stays in the skeleton, and so does the cost of its nodes.
        if (!pieceEnds(markupStart)) return limit + 1;
        cut.contentEnd = markupStart;
        if (cut.contentEnd - cut.contentBegin >= plan->threshold) {
          if (cut.batchEnds.empty() || cut.batchEnds.back() != cut.contentEnd) {
            cut.batchEnds.push_back(cut.contentEnd);
          }
          plan->cuts.push_back(cut);
        } else {
          plan->skeletonCost += cutCost;
        }
        cutCost = 0;
        cutDepth = -1;
      }
      if (depth > 0) --depth;
      if (!skipPast(i + 2, ">")) break;
    } else if (i + 1 < n && beginsElementName(static_cast<unsigned char>(text[i + 1]))) {
      std::size_t q = i + 1;
      bool closed = false;
      bool quoteOpen = false;
      while (q < n) {
        char c = text[q];
        if (c == '"' || c == '\'') {
          std::size_t end = text.find(c, q + 1);
          if (end == std::string_view::npos) {
            quoteOpen = true;
            break;
          }
          q = end + 1;
          continue;
        }
        if (c == '>') {
          closed = true;
          break;
        }
        if (c == '=') ++attributes;
        ++q;
      }
      if (quoteOpen || !closed) break;
      if (plan && depth == 0 && plan->rootStart == std::string::npos) plan->rootStart = markupStart;
      elementStart = true;
      if (text[q - 1] != '/') {
        ++depth;
        if (depth > deepest) deepest = depth;
        if (deepest > limit) return deepest;
        opened = true;
      }
      i = q + 1;
    } else {
      // Declarations, document types and stray "<": the parser reads them up to the first ">",
      // and taking the first one never hides an element from this count.
      if (!skipPast(i + 1, ">")) break;
    }
    keepMarkup(i);
    if (!plan) continue;
    if (!endTag) {
      account((elementStart ? kElementCost + kAttributeCost * attributes : kOtherNodeCost) +
              kCostPerByte * (i - markupBegin));
    }
    if (elementStart && cutDepth >= 0 && depth == cutDepth + (opened ? 1 : 0)) {
      // A child of the cut element: counted by name for the count pass.
      std::string_view name = startTagName(*out, markupStart);
      bool counted = false;
      for (auto& entry : cut.childCounts) {
        if (entry.first == name) {
          ++entry.second;
          counted = true;
          break;
        }
      }
      if (!counted) {
        if (cut.childCounts.size() < 64) {
          cut.childCounts.emplace_back(name, 1);
        } else {
          cut.countsIncomplete = true;
        }
      }
      for (const char* const* point = plan->pointNames; point && *point; ++point) {
        if (name == *point) pieceIsPoint = true;
      }
    }
    if (opened && cutDepth < 0) {
      // The tag has just been moved to `markupStart` of the written text.
      std::string_view name = startTagName(*out, markupStart);
      for (const char* const* wanted = plan->names; wanted && *wanted; ++wanted) {
        if (name == *wanted) {
          cutDepth = depth;
          cut = XmlCut{};
          cut.startTagClose = out->size - 1;
          cut.contentBegin = out->size;
          cutCost = 0;
          pieceCost = 0;
          pieceStart = out->size;
          pieceIsPoint = false;
          break;
        }
      }
    } else if (cutDepth >= 0 && depth == cutDepth) {
      // Back at the level of the cut element's children: a piece ends, and a batch may.
      if (!pieceEnds(out->size)) return limit + 1;
      std::size_t last = cut.batchEnds.empty() ? cut.contentBegin : cut.batchEnds.back();
      if (out->size - last >= plan->batchBytes) cut.batchEnds.push_back(out->size);
    }
  }
  if (i >= n) keepText(n);
  keepRest();
  if (plan && cutDepth >= 0) {
    // A cut element that never ends stays in the skeleton (which then does not parse).
    if (!pieceEnds(out->size)) return limit + 1;
    plan->skeletonCost += cutCost;
  }
  return deepest;
}

}  // namespace

int xmlNestingDepth(std::string_view text, int limit) {
  return scanXml(text, limit, nullptr, nullptr);
}

namespace {

// Reads a file of at most kMaxXmlTrackBytes with its line ends made LF, as TinyXML does when
// it loads a file itself, up to the first zero byte (where TinyXML stops); then drops the
// blank text between markup (see scanXml). False when the file cannot be read or nests
// deeper than kMaxXmlDepth.
bool readXmlText(const std::string& path, std::unique_ptr<char[]>& data, std::size_t& length,
                 CutPlan* plan) {
  std::FILE* file = openRegularFile(path);
  if (!file) return false;
  struct stat st {};
  if (fstat(fileno(file), &st) != 0 || st.st_size <= 0 ||
      static_cast<unsigned long long>(st.st_size) > kMaxXmlTrackBytes) {
    std::fclose(file);
    return false;
  }
  const std::size_t size = static_cast<std::size_t>(st.st_size);
  data.reset(new (std::nothrow) char[size + 1]);
  if (!data) {
    std::fclose(file);
    return false;
  }
  std::size_t got = std::fread(data.get(), 1, size, file);
  std::fclose(file);
  if (got != size) return false;
  char* text = data.get();
  std::size_t out = std::memchr(text, '\r', got) ? 0 : got;
  for (std::size_t in = out; in < got; ++in) {
    char c = text[in];
    if (c == '\r') {
      text[out++] = '\n';
      if (in + 1 < got && text[in + 1] == '\n') ++in;
    } else {
      text[out++] = c;
    }
  }
  text[out] = '\0';
  CompactText compact{text, 0};
  if (scanXml(std::string_view(text, std::strlen(text)), kMaxXmlDepth, &compact, plan) >
      kMaxXmlDepth) {
    return false;
  }
  text[compact.size] = '\0';
  length = compact.size;
  return true;
}

void parseText(TiXmlDocument& document, const char* text) {
  document.Clear();
  // Row and column of every node are of no use here; tab size 0 turns their tracking off.
  document.SetTabSize(0);
  document.Parse(text, nullptr, TIXML_DEFAULT_ENCODING);
}

// The attribute that ties a cut element of the skeleton to its batches.
constexpr const char* kBatchAttribute = "tlv-gps-batch";
// A prolog longer than this is copied into no batch: such a file is parsed whole.
constexpr std::size_t kMaxBatchProlog = 64 * 1024;

void collectMarked(const TiXmlElement* element, std::vector<const TiXmlElement*>& marked) {
  for (; element; element = element->NextSiblingElement()) {
    if (element->Attribute(kBatchAttribute)) marked.push_back(element);
    collectMarked(element->FirstChildElement(), marked);
  }
}

}  // namespace

bool XmlTrackDocument::load(const std::string& path, const char* const* cutNames,
                            const char* const* pointNames) {
  CutPlan plan;
  plan.names = cutNames;
  plan.pointNames = pointNames;
  cuts_.clear();
  byElement_.clear();
  if (!readXmlText(path, text_, textLength_, &plan)) return false;
  if (!plan.cuts.empty() && plan.rootStart != std::string::npos &&
      plan.rootStart <= kMaxBatchProlog) {
    // The skeleton: the document with the contents of the cut elements left out, each cut
    // element marked with the number of its cut.
    std::string skeleton;
    std::size_t from = 0;
    for (std::size_t k = 0; k < plan.cuts.size(); ++k) {
      const XmlCut& cut = plan.cuts[k];
      skeleton.append(text_.get() + from, cut.startTagClose - from);
      skeleton += " ";
      skeleton += kBatchAttribute;
      skeleton += "=\"" + std::to_string(k) + "\">";
      from = cut.contentEnd;
    }
    skeleton.append(text_.get() + from, textLength_ - from);
    if (skeleton.size() > kMaxXmlTreeBytes || plan.skeletonCost > kMaxXmlTreeMemory) return false;
    parseText(skeleton_, skeleton.c_str());
    std::vector<const TiXmlElement*> marked;
    if (!skeleton_.Error()) collectMarked(skeleton_.RootElement(), marked);
    // A file that carries the marking attribute itself (the skeleton then names it twice or
    // marks too many elements), or a skeleton that does not parse, is parsed whole instead:
    // the whole text decides.
    if (!skeleton_.Error() && marked.size() == plan.cuts.size()) {
      prolog_.assign(text_.get(), plan.rootStart);
      cuts_ = std::move(plan.cuts);
      for (std::size_t k = 0; k < marked.size(); ++k) byElement_[marked[k]] = k;
      batchParsed_.assign(cuts_.size(), std::vector<char>());
      for (std::size_t k = 0; k < cuts_.size(); ++k) {
        batchParsed_[k].assign(cuts_[k].batchEnds.size(), 0);
      }
      return true;
    }
  }
  if (textLength_ > kMaxXmlTreeBytes || plan.totalCost > kMaxXmlTreeMemory) return false;
  parseText(skeleton_, text_.get());
  text_.reset();
  textLength_ = 0;
  return !skeleton_.Error();
}

bool XmlTrackDocument::parseBatch(std::size_t cut, std::size_t batch,
                                  TiXmlDocument& document) const {
  const XmlCut& c = cuts_[cut];
  std::size_t begin = batch == 0 ? c.contentBegin : c.batchEnds[batch - 1];
  std::size_t end = c.batchEnds[batch];
  // The prolog goes first so that the batch is read in the document's encoding; a wrapping
  // element gives its content the context it has in the document.
  std::string text;
  text.reserve(prolog_.size() + (end - begin) + 40);
  text += prolog_;
  text += "<tlv-gps-batch>";
  text.append(text_.get() + begin, end - begin);
  text += "</tlv-gps-batch>";
  parseText(document, text.c_str());
  if (document.Error() || !document.RootElement()) return false;
  batchParsed_[cut][batch] = 1;
  return true;
}

int XmlTrackDocument::forEachChild(const TiXmlElement* parent, const char* name,
                                   const std::function<bool(const TiXmlElement*)>& visit) const {
  if (!parent) return 1;
  auto found = byElement_.find(parent);
  if (found == byElement_.end()) {
    for (const TiXmlElement* e = parent->FirstChildElement(name); e;
         e = e->NextSiblingElement(name)) {
      if (!visit(e)) return 0;
    }
    return 1;
  }
  const std::size_t cut = found->second;
  TiXmlDocument batchDocument;
  for (std::size_t batch = 0; batch < cuts_[cut].batchEnds.size(); ++batch) {
    if (!parseBatch(cut, batch, batchDocument)) return -1;
    for (const TiXmlElement* e = batchDocument.RootElement()->FirstChildElement(name); e;
         e = e->NextSiblingElement(name)) {
      if (!visit(e)) return 0;
    }
  }
  return 1;
}

std::size_t XmlTrackDocument::countChildren(const TiXmlElement* parent, const char* name) const {
  if (!parent) return 0;
  auto found = byElement_.find(parent);
  if (found == byElement_.end()) {
    std::size_t count = 0;
    for (const TiXmlElement* e = parent->FirstChildElement(name); e;
         e = e->NextSiblingElement(name)) {
      ++count;
    }
    return count;
  }
  const XmlCut& cut = cuts_[found->second];
  if (cut.countsIncomplete) {
    // Too many kinds of children to have counted them all: count by walking.
    std::size_t count = 0;
    forEachChild(parent, name, [&count](const TiXmlElement*) {
      ++count;
      return true;
    });
    return count;
  }
  for (const auto& entry : cut.childCounts) {
    if (entry.first == name) return entry.second;
  }
  return 0;
}

bool XmlTrackDocument::hasChild(const TiXmlElement* parent, const char* name) const {
  bool found = false;
  forEachChild(parent, name, [&found](const TiXmlElement*) {
    found = true;
    return false;
  });
  return found;
}

bool XmlTrackDocument::allBatchesParse() const {
  TiXmlDocument batchDocument;
  for (std::size_t cut = 0; cut < cuts_.size(); ++cut) {
    for (std::size_t batch = 0; batch < batchParsed_[cut].size(); ++batch) {
      if (!batchParsed_[cut][batch] && !parseBatch(cut, batch, batchDocument)) return false;
    }
  }
  return true;
}

namespace {

// What tells one state of a file from another.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = -1;
  long long modifiedNs = 0;
  bool operator==(const FileIdentity& o) const {
    return device == o.device && inode == o.inode && size == o.size && modifiedNs == o.modifiedNs;
  }
};

bool identityOf(const std::string& path, FileIdentity& id) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return false;
  id.device = st.st_dev;
  id.inode = st.st_ino;
  id.size = st.st_size;
  id.modifiedNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  return true;
}

// The document of the last count pass, waiting for its fill pass.
struct KeptDocument {
  std::string path;
  FileIdentity identity;
  const char* const* cutNames = nullptr;
  const char* const* pointNames = nullptr;
  std::shared_ptr<const XmlTrackDocument> document;
};
KeptDocument kept;

std::shared_ptr<const XmlTrackDocument> parseFile(const std::string& path,
                                                  const char* const* cutNames,
                                                  const char* const* pointNames) {
  auto document = std::make_shared<XmlTrackDocument>();
  if (!document->load(path, cutNames, pointNames)) return nullptr;
  return document;
}

}  // namespace

std::shared_ptr<const XmlTrackDocument> xmlTrackDocument(const std::string& path, GpsPass pass,
                                                         const char* const* cutNames,
                                                         const char* const* pointNames) {
  FileIdentity identity;
  bool known = identityOf(path, identity);
  if (pass == FillPass) {
    KeptDocument taken = std::move(kept);
    kept = KeptDocument{};
    if (known && taken.document && taken.path == path && taken.identity == identity &&
        taken.cutNames == cutNames && taken.pointNames == pointNames) {
      return taken.document;
    }
    // The kept document is freed before the file is parsed again: never two at once.
    taken = KeptDocument{};
    return parseFile(path, cutNames, pointNames);
  }
  releaseXmlTrackDocument();
  std::shared_ptr<const XmlTrackDocument> document = parseFile(path, cutNames, pointNames);
  FileIdentity after;
  // A file that changed while it was read is not kept: the fill pass reads it again.
  if (document && known && identityOf(path, after) && after == identity) {
    kept = KeptDocument{path, identity, cutNames, pointNames, document};
  }
  return document;
}

void releaseXmlTrackDocument() { kept = KeptDocument{}; }

const char* xmlText(const TiXmlElement* element) {
  if (!element) return "";
  const char* text = element->GetText();
  return text ? text : "";
}
