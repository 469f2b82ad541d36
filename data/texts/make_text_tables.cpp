// Build-time tool: turns the four text files (German, English, French, Italian) into the C++
// source of the program's text tables.
//
// Usage: make_text_tables <output.cpp> <edition names> <de.txt> <en.txt> <fr.txt> <it.txt>
// Each text file holds lines "number<TAB>text" (UTF-8); lines starting with '#' and empty lines
// are comments. Escapes in a text: \n line feed, \t tab, \0 zero character, \\ backslash,
// \uXXXX any character of the basic plane. "@EDITION@" is replaced by the edition name: the
// edition names are given comma-separated in the order of the program's editions, and the
// output holds one set of tables per edition (a text without the name is written once).
// The tool refuses a file that misses a number, repeats one, or holds a malformed line, so a
// broken translation stops the build instead of showing an empty label.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int textCount = 1000;

bool fail(const std::string& file, int line, const std::string& what)
{
    std::cerr << file << ":" << line << ": " << what << "\n";
    return false;
}

// Decodes one UTF-8 text with our escapes into UTF-16 code units.
bool decodeText(const std::string& in, std::u16string& out, const std::string& file, int line)
{
    out.clear();
    size_t i = 0;
    while (i < in.size()) {
        unsigned char c = static_cast<unsigned char>(in[i]);
        if (c == '\\') {
            if (i + 1 >= in.size())
                return fail(file, line, "backslash at end of text");
            char e = in[i + 1];
            i += 2;
            switch (e) {
            case 'n': out += u'\n'; break;
            case 't': out += u'\t'; break;
            case '0': out += u'\0'; break;
            case '\\': out += u'\\'; break;
            case 'u': {
                if (i + 4 > in.size())
                    return fail(file, line, "short \\u escape");
                char* end = nullptr;
                std::string hex = in.substr(i, 4);
                unsigned long v = std::strtoul(hex.c_str(), &end, 16);
                if (end != hex.c_str() + 4)
                    return fail(file, line, "bad \\u escape");
                out += static_cast<char16_t>(v);
                i += 4;
                break;
            }
            default:
                return fail(file, line, std::string("unknown escape \\") + e);
            }
            continue;
        }
        unsigned long cp;
        int extra;
        if (c < 0x80) { cp = c; extra = 0; }
        else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; extra = 1; }
        else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; extra = 2; }
        else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; extra = 3; }
        else return fail(file, line, "invalid UTF-8");
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= in.size())
                return fail(file, line, "truncated UTF-8");
            unsigned char cc = static_cast<unsigned char>(in[i + k]);
            if ((cc & 0xC0) != 0x80)
                return fail(file, line, "invalid UTF-8");
            cp = (cp << 6) | (cc & 0x3F);
        }
        i += 1 + extra;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return true;
}

std::string replaceAll(std::string s, const std::string& from, const std::string& to)
{
    for (size_t pos = s.find(from); pos != std::string::npos; pos = s.find(from, pos + to.size()))
        s.replace(pos, from.size(), to);
    return s;
}

bool readTable(const std::string& file, const std::string& edition, std::vector<std::u16string>& texts)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return fail(file, 0, "cannot open");
    texts.assign(textCount, std::u16string());
    std::vector<bool> seen(textCount, false);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        if (!raw.empty() && raw.back() == '\r')
            raw.pop_back();
        if (raw.empty() || raw[0] == '#')
            continue;
        size_t tab = raw.find('\t');
        if (tab == std::string::npos || tab == 0 || tab > 3)
            return fail(file, lineNo, "expected number, tab, text");
        int number = 0;
        for (size_t k = 0; k < tab; ++k) {
            if (raw[k] < '0' || raw[k] > '9')
                return fail(file, lineNo, "text number is not a number");
            number = number * 10 + (raw[k] - '0');
        }
        if (number >= textCount)
            return fail(file, lineNo, "text number out of range");
        if (seen[number])
            return fail(file, lineNo, "text number given twice");
        seen[number] = true;
        std::string text = replaceAll(raw.substr(tab + 1), "@EDITION@", edition);
        if (!decodeText(text, texts[number], file, lineNo))
            return false;
    }
    for (int n = 0; n < textCount; ++n)
        if (!seen[n])
            return fail(file, lineNo, "text " + std::to_string(n) + " is missing");
    return true;
}

// Writes a UTF-16 text as a u"" literal; everything outside printable ASCII is escaped so the
// generated file does not depend on the compiler's source character set.
void writeLiteral(std::ostream& out, const std::u16string& s)
{
    out << "u\"";
    for (char16_t c : s) {
        if (c == u'\\') out << "\\\\";
        else if (c == u'"') out << "\\\"";
        else if (c == u'?') out << "\\?";
        else if (c == u'\n') out << "\\n";
        else if (c == u'\t') out << "\\t";
        else if (c == 0) out << "\\000";
        else if (c >= 0x20 && c < 0x7F) out << static_cast<char>(c);
        else {
            char buf[16];
            std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(c));
            // Surrogates cannot be written as \u; give them as hex escapes closed off by a
            // literal break so a following hex digit is not swallowed.
            if (c >= 0xD800 && c <= 0xDFFF)
                std::snprintf(buf, sizeof buf, "\\x%04X\" u\"", static_cast<unsigned>(c));
            out << buf;
        }
    }
    out << "\"";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 7) {
        std::cerr << "usage: make_text_tables <output.cpp> <edition,...> <de.txt> <en.txt> <fr.txt> <it.txt>\n";
        return 2;
    }
    std::vector<std::string> editions;
    {
        std::stringstream list(argv[2]);
        for (std::string name; std::getline(list, name, ',');)
            if (!name.empty())
                editions.push_back(name);
    }
    if (editions.empty()) {
        std::cerr << "make_text_tables: no edition named\n";
        return 2;
    }
    const char* tags[4] = {"german", "english", "french", "italian"};
    // tables[edition][language][text]
    std::vector<std::vector<std::vector<std::u16string>>> tables(
        editions.size(), std::vector<std::vector<std::u16string>>(4));
    for (size_t e = 0; e < editions.size(); ++e)
        for (int t = 0; t < 4; ++t)
            if (!readTable(argv[3 + t], editions[e], tables[e][t]))
                return 1;
    // The name of a text's literal: shared by every edition unless the edition name is in it.
    auto literalName = [&](size_t e, int t, int n) {
        bool shared = true;
        for (size_t k = 1; k < editions.size(); ++k)
            shared = shared && tables[k][t][n] == tables[0][t][n];
        std::string name = tags[t] + std::to_string(n);
        return shared ? name : name + "_" + editions[e];
    };

    std::ostringstream out;
    out << "// The program's text tables, generated from data/texts by make_text_tables. Do not edit.\n"
           "#include \"gui/text_tables.h\"\n\n"
           "static_assert(uiTextEditionCount == " << editions.size() << ", \"one table set per edition\");\n\n"
           "namespace {\n";
    for (int t = 0; t < 4; ++t)
        for (int n = 0; n < textCount; ++n)
            for (size_t e = 0; e < editions.size(); ++e) {
                const std::string name = literalName(e, t, n);
                if (e > 0 && name == literalName(0, t, n))
                    continue;
                out << "const char16_t " << name << "[] = ";
                writeLiteral(out, tables[e][t][n]);
                out << ";\n";
            }
    out << "} // namespace\n\n"
           "const char16_t* const editionUiTexts[uiTextEditionCount][4][uiTextCount] = {\n";
    for (size_t e = 0; e < editions.size(); ++e) {
        out << " { // " << editions[e] << "\n";
        for (int t = 0; t < 4; ++t) {
            out << "  {";
            for (int n = 0; n < textCount; ++n)
                out << (n % 10 == 0 ? "\n   " : " ") << literalName(e, t, n) << ",";
            out << "\n  },\n";
        }
        out << " },\n";
    }
    out << "};\n";

    // Only replace the output when it changed, so an unchanged table does not recompile.
    const std::string result = out.str();
    {
        std::ifstream old(argv[1], std::ios::binary);
        if (old) {
            std::ostringstream prev;
            prev << old.rdbuf();
            if (prev.str() == result)
                return 0;
        }
    }
    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    file << result;
    file.close();
    if (!file) {
        std::cerr << argv[1] << ": cannot write\n";
        return 1;
    }
    return 0;
}
