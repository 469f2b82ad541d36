// Formatting of frame numbers, coordinates and days for value labels, the coordinate parsers
// and the main window's title.
#include "gui/value_format.h"

#include <charconv>
#include <cmath>
#include <string>

#include "gui/text_format.h"
#include "gui/text_tables.h"
#include "platform/hook_registry.h"

namespace {

double defaultFrameRate() { return 25.0; }
int defaultCoordinateFormat() { return 0; }
const char16_t* defaultLastProjectPath() { return u""; }
bool defaultProjectModified() { return false; }
void ignoreTitle(const char16_t*) {}

// Text numbers of the coordinate formats.
enum : int {
    dmsEast = 577, dmsWest = 578, dmsNorth = 579, dmsSouth = 580,
    decimalDegrees = 581,
    minutesSouth = 582, minutesNorth = 583, minutesEast = 584, minutesWest = 585,
    monthNames = 353, windowTitleHead = 86, noProjectLabel = 87, unsavedMark = 88,
};

constexpr size_t coordinateCapacity = 64;

void formatCoordinate(char16_t* out, double v, int format, bool isLongitude)
{
    // A value that is no coordinate at all is shown as 0 rather than overflowing the
    // integer degrees below.
    if (!(std::fabs(v) <= 1e6))
        v = 0;
    // Moving away from zero by half a unit of the sixth decimal makes truncation round.
    const double a = v >= 0 ? v + 5e-7 : v - 5e-7;
    const bool negative = v < 0;
    if (format == 2) {
        formatText(out, coordinateCapacity, textOf(decimalDegrees), a);
        return;
    }
    const double magnitude = std::fabs(a);
    const int degrees = static_cast<int>(magnitude);
    const double minutes = (magnitude - degrees) * 60.0;
    if (format == 1) {
        const int text = isLongitude ? (negative ? minutesWest : minutesEast) : (negative ? minutesSouth : minutesNorth);
        formatText(out, coordinateCapacity, textOf(text), degrees, minutes);
        return;
    }
    const int wholeMinutes = static_cast<int>(minutes);
    const int seconds = static_cast<int>((minutes - wholeMinutes) * 60.0);
    const int text = isLongitude ? (negative ? dmsWest : dmsEast) : (negative ? dmsSouth : dmsNorth);
    formatText(out, coordinateCapacity, textOf(text), degrees, wholeMinutes, seconds);
}

// Reads a longitude or latitude typed as degrees, degrees and minutes, or degrees, minutes and
// seconds, with any characters between the numbers; a minus or the negative letter (W or S,
// either case) anywhere makes it negative. Only the first 16 characters count, and the result
// is clamped to +-limit, so any text gives a usable coordinate.
double parseCoordinate(const char16_t* text, char16_t negativeLetter, double limit)
{
    constexpr int readLimit = 16;
    double numbers[3] = {0, 0, 0};
    int count = 0;
    bool negative = false;
    std::string run;
    auto closeRun = [&] {
        if (run.empty())
            return;
        double value = 0;
        // Locale-independent, and stops at a second '.' as the C library's conversion does.
        std::from_chars(run.data(), run.data() + run.size(), value);
        numbers[count < 3 ? count : 2] = value;
        ++count;
        run.clear();
    };
    int i = 0;
    bool endedByZero = false;
    for (; i < readLimit; ++i) {
        const char16_t c = text ? text[i] : 0;
        if (c == 0) {
            endedByZero = true;
            break;
        }
        if ((c >= u'0' && c <= u'9') || c == u'.') {
            run += static_cast<char>(c);
            continue;
        }
        closeRun();
        if (c == u'-' || c == negativeLetter || c == negativeLetter + (u'a' - u'A'))
            negative = true;
    }
    // A number cut off by the 16-character limit is incomplete, so it is dropped.
    if (endedByZero)
        closeRun();
    double value;
    if (count == 1)
        value = numbers[0];
    else if (count == 2)
        value = numbers[0] + numbers[1] / 60.0;
    else
        value = numbers[0] + numbers[1] / 60.0 + numbers[2] / 3600.0;
    if (negative)
        value = -value;
    if (value < -limit)
        value = -limit;
    if (value > limit)
        value = limit;
    return value;
}

// Copies at most capacity-1 code units and terminates.
void copyTitle(char16_t* out, size_t capacity, const std::u16string& text)
{
    const size_t n = text.size() < capacity ? text.size() : capacity - 1;
    text.copy(out, n);
    out[n] = 0;
}

} // namespace

double (*frameRateSource)() = defaultFrameRate;
int (*coordinateFormatSource)() = defaultCoordinateFormat;
const char16_t* (*lastProjectPathSource)() = defaultLastProjectPath;
bool (*projectModifiedSource)() = defaultProjectModified;
void (*setMainWindowTitle)(const char16_t* title) = ignoreTitle;

char16_t dayOfYearText[dayOfYearTextCapacity];
char16_t projectTitleName[projectTitleNameCapacity];
char16_t windowTitleText[windowTitleCapacity];

void formatTimecodeAt(int32_t frame, double frameRate, char16_t* out)
{
    double whole = std::floor(frameRate);
    if (frameRate - whole > 0.5)
        whole += 1;
    // A rate below one frame per second would divide by zero; one is the least that makes sense.
    const double r = whole >= 1 ? whole : 1; // also catches a NaN rate
    const double f0 = frame < 0 ? 0 : frame;
    const double minutes = std::floor(f0 / (r * 60));
    const double minuteStart = std::floor(minutes * r * 60);
    const double seconds = std::floor((f0 - minuteStart) / r);
    const long long frames = static_cast<long long>(f0 - minuteStart - std::floor(seconds * r));
    const long long m = static_cast<long long>(minutes);
    const long long s = static_cast<long long>(seconds);
    auto digit = [](long long v) { return static_cast<char16_t>(u'0' + v % 10); };
    int k = 0;
    out[k++] = digit(m / 100);
    out[k++] = digit(m / 10);
    out[k++] = digit(m);
    out[k++] = u':';
    out[k++] = digit(s / 10);
    out[k++] = digit(s);
    out[k++] = u'.';
    if (r > 100)
        out[k++] = digit(frames / 100);
    out[k++] = digit(frames / 10);
    out[k++] = digit(frames);
    out[k] = 0;
}

void formatTimecode(int32_t frame, char16_t* out)
{
    formatTimecodeAt(frame, frameRateSource(), out);
}

void formatLongitudeAs(char16_t* out, double longitude, int format)
{
    formatCoordinate(out, longitude, format, true);
}

void formatLatitudeAs(char16_t* out, double latitude, int format)
{
    formatCoordinate(out, latitude, format, false);
}

void formatLongitude(char16_t* out, double longitude)
{
    formatLongitudeAs(out, longitude, coordinateFormatSource());
}

void formatLatitude(char16_t* out, double latitude)
{
    formatLatitudeAs(out, latitude, coordinateFormatSource());
}

void formatDayOfYear(int day)
{
    static const int monthLength[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int month = 0;
    // Days past the end of December count on from its first day again.
    while (day >= monthLength[month]) {
        day -= monthLength[month];
        if (month < 11)
            ++month;
    }
    const std::u16string name = choiceListItem(textOf(monthNames), month);
    formatText(dayOfYearText, dayOfYearTextCapacity, u"%d. %s", day + 1, name.c_str());
}

double parseLatitude(const char16_t* text)
{
    return parseCoordinate(text, u'S', 90.0);
}

double parseLongitude(const char16_t* text)
{
    return parseCoordinate(text, u'W', 180.0);
}

void updateWindowTitle()
{
    const char16_t* pathText = lastProjectPathSource();
    const std::u16string path = pathText ? pathText : u"";
    // A path that names only a folder (as after a new project) names no project either.
    const size_t slash = path.find_last_of(u"\\/");
    std::u16string name = slash == std::u16string::npos ? path : path.substr(slash + 1);
    if (name.empty()) {
        name = textOf(noProjectLabel);
        projectTitleName[0] = 0;
    } else {
        const size_t dot = name.rfind(u'.');
        if (dot != std::u16string::npos)
            name.resize(dot);
        copyTitle(projectTitleName, projectTitleNameCapacity, name);
    }
    std::u16string title = textOf(windowTitleHead);
    title += name;
    if (projectModifiedSource())
        title += textOf(unsavedMark);
    // A title longer than the buffer is cut off; the window shows only its start anyway.
    copyTitle(windowTitleText, windowTitleCapacity, title);
    setMainWindowTitle(windowTitleText);
}

// The start-up wiring check watches these hooks.
TLV_REGISTER_HOOK(frameRateSource)
TLV_REGISTER_HOOK(coordinateFormatSource)
TLV_REGISTER_HOOK(lastProjectPathSource)
TLV_REGISTER_HOOK(projectModifiedSource)
TLV_REGISTER_HOOK(setMainWindowTitle)
