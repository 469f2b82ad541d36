// Loading of the XML track formats (GPS exchange, training centre, course, KML) into a
// TinyXML document, with the size and nesting checks that keep a hostile file from exhausting
// memory or the stack.
#include "routes/gps_xml_document.h"

#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <vector>

namespace {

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

int xmlNestingDepth(std::string_view text, int limit) {
  int depth = 0;
  int deepest = 0;
  std::size_t i = 0;
  const std::size_t n = text.size();
  auto skipPast = [&](std::size_t from, std::string_view end) -> bool {
    std::size_t at = text.find(end, from);
    if (at == std::string_view::npos) return false;
    i = at + end.size();
    return true;
  };
  while (i < n) {
    if (text[i] != '<') {
      ++i;
      continue;
    }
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
      if (depth > 0) --depth;
      if (!skipPast(i + 2, ">")) break;
    } else if (i + 1 < n && beginsElementName(static_cast<unsigned char>(text[i + 1]))) {
      std::size_t q = i + 1;
      bool closed = false;
      while (q < n) {
        char c = text[q];
        if (c == '"' || c == '\'') {
          std::size_t end = text.find(c, q + 1);
          if (end == std::string_view::npos) return deepest;
          q = end + 1;
          continue;
        }
        if (c == '>') {
          closed = true;
          break;
        }
        ++q;
      }
      if (!closed) break;
      if (text[q - 1] != '/') {
        ++depth;
        if (depth > deepest) deepest = depth;
        if (deepest > limit) return deepest;
      }
      i = q + 1;
    } else {
      // Declarations, document types and stray "<": the parser reads them up to the first ">",
      // and taking the first one never hides an element from this count.
      if (!skipPast(i + 1, ">")) break;
    }
  }
  return deepest;
}

bool loadXmlTrackFile(const std::string& path, TiXmlDocument& document) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  struct stat st {};
  if (fstat(fileno(file), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0 ||
      static_cast<unsigned long long>(st.st_size) > kMaxXmlTrackBytes) {
    std::fclose(file);
    return false;
  }
  std::vector<char> data(static_cast<std::size_t>(st.st_size) + 1);
  std::size_t got = std::fread(data.data(), 1, static_cast<std::size_t>(st.st_size), file);
  std::fclose(file);
  if (got != static_cast<std::size_t>(st.st_size)) return false;
  // Line ends become LF, as TinyXML does when it loads a file itself.
  std::size_t out = 0;
  for (std::size_t in = 0; in < got; ++in) {
    char c = data[in];
    if (c == '\r') {
      data[out++] = '\n';
      if (in + 1 < got && data[in + 1] == '\n') ++in;
    } else {
      data[out++] = c;
    }
  }
  data[out] = '\0';
  // TinyXML stops at a zero byte; the depth check looks at what it will see.
  std::size_t visible = std::strlen(data.data());
  if (xmlNestingDepth(std::string_view(data.data(), visible), kMaxXmlDepth) > kMaxXmlDepth) {
    return false;
  }
  document.Clear();
  document.Parse(data.data(), nullptr, TIXML_DEFAULT_ENCODING);
  return !document.Error();
}

const char* xmlText(const TiXmlElement* element) {
  if (!element) return "";
  const char* text = element->GetText();
  return text ? text : "";
}
