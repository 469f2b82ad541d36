// printf-style formatting of UTF-16 texts and reading of "|" choice lists.
#include "gui/text_format.h"

#include <climits>
#include <clocale>
#include <cstdio>
#include <locale.h>


namespace {

bool isFlag(char16_t c)
{
    return c == u'-' || c == u'+' || c == u' ' || c == u'#' || c == u'0' || c == u'\'';
}

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// Appends UTF-16 code units to the growing result.
void appendPadded(std::u16string& out, const std::u16string& piece, int width, bool leftAlign)
{
    const int pad = width > static_cast<int>(piece.size()) ? width - static_cast<int>(piece.size()) : 0;
    if (!leftAlign)
        out.append(static_cast<size_t>(pad), u' ');
    out += piece;
    if (leftAlign)
        out.append(static_cast<size_t>(pad), u' ');
}

// The C locale, for numbers: a library that sets a numeric locale for the whole process
// (German writes "8,5") must not change the decimal point of the program's texts.
locale_t cLocale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    return c;
}

// Formats one numeric conversion through the C library in the C locale; the conversion
// format holds only ASCII characters.
void appendNumber(std::u16string& out, const std::string& conversionFormat, char conversion,
                  const std::string& length, va_list& args)
{
    char buffer[512];
    int n = 0;
    const locale_t c = cLocale();
    const locale_t previous = c ? uselocale(c) : nullptr;
    const bool isFloat = conversion == 'f' || conversion == 'F' || conversion == 'e' || conversion == 'E' ||
                         conversion == 'g' || conversion == 'G' || conversion == 'a' || conversion == 'A';
    const bool isSigned = conversion == 'd' || conversion == 'i';
    if (isFloat) {
        if (length == "L")
            n = std::snprintf(buffer, sizeof buffer, conversionFormat.c_str(), va_arg(args, long double));
        else
            n = std::snprintf(buffer, sizeof buffer, conversionFormat.c_str(), va_arg(args, double));
    } else if (conversion == 'p') {
        n = std::snprintf(buffer, sizeof buffer, conversionFormat.c_str(), va_arg(args, void*));
    } else if (length == "ll" || length == "j" || length == "L") {
        if (isSigned)
            n = std::snprintf(buffer, sizeof buffer, conversionFormat.c_str(), va_arg(args, long long));
        else
            n = std::snprintf(buffer, sizeof buffer, conversionFormat.c_str(), va_arg(args, unsigned long long));
    } else if (length == "l" || length == "z" || length == "t") {
        if (isSigned)
            n = std::snprintf(buffer, sizeof buffer, conversionFormat.c_str(), va_arg(args, long));
        else
            n = std::snprintf(buffer, sizeof buffer, conversionFormat.c_str(), va_arg(args, unsigned long));
    } else {
        // int, and h / hh which the C library narrows itself after promotion.
        if (isSigned)
            n = std::snprintf(buffer, sizeof buffer, conversionFormat.c_str(), va_arg(args, int));
        else
            n = std::snprintf(buffer, sizeof buffer, conversionFormat.c_str(), va_arg(args, unsigned int));
    }
    if (previous)
        uselocale(previous);
    if (n < 0)
        return;
    const size_t len = static_cast<size_t>(n) < sizeof buffer ? static_cast<size_t>(n) : sizeof buffer - 1;
    for (size_t i = 0; i < len; ++i)
        out += static_cast<char16_t>(static_cast<unsigned char>(buffer[i]));
}

// A printf for UTF-16 texts: the flags, width, precision and length of each conversion are
// passed through to the C library for numbers, while strings and characters are copied as
// UTF-16 here. %n writes nothing and an unknown conversion stays as text, as the formats come
// from text tables that a translator may have got wrong.
std::u16string formatAll(const char16_t* format, va_list& args)
{
    std::u16string out;
    if (!format)
        return out;
    const char16_t* p = format;
    while (*p) {
        if (*p != u'%') {
            out += *p++;
            continue;
        }
        const char16_t* start = p++;
        if (*p == u'%') {
            out += u'%';
            ++p;
            continue;
        }
        std::string conversionFormat = "%";
        bool leftAlign = false;
        while (isFlag(*p)) {
            if (*p == u'-')
                leftAlign = true;
            conversionFormat += static_cast<char>(*p++);
        }
        int width = 0;
        if (*p == u'*') {
            width = va_arg(args, int);
            if (width < 0) {
                // A negative width is the '-' flag with its magnitude, as in C.
                if (!leftAlign)
                    conversionFormat += '-';
                leftAlign = true;
                width = width == INT_MIN ? INT_MAX : -width;
            }
            conversionFormat += std::to_string(width);
            ++p;
        } else {
            while (isDigit(*p)) {
                width = width * 10 + (*p - u'0');
                conversionFormat += static_cast<char>(*p++);
            }
        }
        int precision = -1;
        if (*p == u'.') {
            ++p;
            precision = 0;
            if (*p == u'*') {
                // A negative precision counts as none given, as in C.
                precision = va_arg(args, int);
                if (precision >= 0)
                    conversionFormat += "." + std::to_string(precision);
                ++p;
            } else {
                conversionFormat += '.';
                while (isDigit(*p)) {
                    precision = precision * 10 + (*p - u'0');
                    conversionFormat += static_cast<char>(*p++);
                }
            }
        }
        std::string length;
        while (*p == u'h' || *p == u'l' || *p == u'z' || *p == u'j' || *p == u't' || *p == u'L')
            length += static_cast<char>(*p++);
        const char16_t conversion = *p;
        if (conversion == 0) {
            // A lone '%' at the end is written as it stands.
            out.append(start, p);
            break;
        }
        ++p;
        switch (conversion) {
        case u's':
        case u'S': {
            const char16_t* text = va_arg(args, const char16_t*);
            std::u16string piece = text ? std::u16string(text) : std::u16string(u"(null)");
            if (precision >= 0 && piece.size() > static_cast<size_t>(precision))
                piece.resize(static_cast<size_t>(precision));
            appendPadded(out, piece, width, leftAlign);
            break;
        }
        case u'c':
        case u'C':
            appendPadded(out, std::u16string(1, static_cast<char16_t>(va_arg(args, int))), width, leftAlign);
            break;
        case u'n':
            // Writing through a format-supplied pointer is never wanted from a text table.
            (void)va_arg(args, int*);
            break;
        case u'd': case u'i': case u'o': case u'u': case u'x': case u'X':
        case u'f': case u'F': case u'e': case u'E': case u'g': case u'G': case u'a': case u'A':
        case u'p': {
            // The length modifier goes to the C library with the argument of its size.
            std::string numberLength = length;
            static const char* const modifiers[] = {"h", "hh", "l", "ll", "z", "j", "t", "L"};
            bool known = false;
            for (const char* m : modifiers)
                known = known || numberLength == m;
            if (known)
                conversionFormat += numberLength;
            else
                numberLength.clear();
            conversionFormat += static_cast<char>(conversion);
            appendNumber(out, conversionFormat, static_cast<char>(conversion), numberLength, args);
            break;
        }
        default:
            // Unknown conversion: keep the text as it stands, consume nothing.
            out.append(start, p);
            break;
        }
    }
    return out;
}

} // namespace

size_t formatTextV(char16_t* out, size_t capacity, const char16_t* format, va_list args)
{
    va_list copy;
    va_copy(copy, args);
    std::u16string text = formatAll(format, copy);
    va_end(copy);
    if (!out || capacity == 0)
        return 0;
    const size_t n = text.size() < capacity ? text.size() : capacity - 1;
    text.copy(out, n);
    out[n] = 0;
    return n;
}

size_t formatText(char16_t* out, size_t capacity, const char16_t* format, ...)
{
    va_list args;
    va_start(args, format);
    const size_t n = formatTextV(out, capacity, format, args);
    va_end(args);
    return n;
}

std::u16string formatToString(const char16_t* format, ...)
{
    va_list args;
    va_start(args, format);
    std::u16string text = formatAll(format, args);
    va_end(args);
    return text;
}

std::u16string choiceListItem(const char16_t* list, int index)
{
    if (!list || index < 0)
        return {};
    int item = 0;
    const char16_t* begin = list;
    for (const char16_t* p = list;; ++p) {
        if (*p == u'|' || *p == 0) {
            if (item == index)
                return std::u16string(begin, p);
            if (*p == 0)
                return {};
            ++item;
            begin = p + 1;
        }
    }
}

int choiceListCount(const char16_t* list)
{
    if (!list)
        return 0;
    int count = 1;
    for (const char16_t* p = list; *p; ++p)
        if (*p == u'|')
            ++count;
    return count;
}
