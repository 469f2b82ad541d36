// Generator of the starter object pack of the default data folder: models, style folders,
// colour files, positions and the scrambled description under "3vozer", plus the data of the
// pack's two libraries (names and thumbnails) as sources for the build.
//
// Usage: packgen_starter <data folder> <folder for generated sources> [world picture]
#include <FreeImage.h>
#include <zlib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/file_io.h"
#include "platform/folders.h"
#include "platform/text.h"
#include "tools/packgen/clw_writer.h"
#include "tools/packgen/pack_writer.h"
#include "tools/packgen/starter_models.h"
#include "tools/packgen/system_overlays.h"

namespace {

using namespace packtools;

const char* const packName = "travel";
const char* const packPath = "Travel";

std::string literal(const std::u16string& text) {
  std::string out = "u\"";
  for (char16_t c : text) {
    if (c == u'"' || c == u'\\') out += '\\';
    if (c < 0x80) {
      out += char(c);
    } else {
      char buffer[16];
      std::snprintf(buffer, sizeof buffer, "\\u%04X", unsigned(c));
      out += buffer;
    }
  }
  return out + "\"";
}

bool writeText(const std::string& path, const std::string& text) {
  return platform::writeFileSafely(path, text.data(), text.size());
}

void putBigEndian(std::vector<unsigned char>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

void pngChunk(std::vector<unsigned char>& png, const char* type, const std::vector<unsigned char>& data) {
  putBigEndian(png, uint32_t(data.size()));
  std::vector<unsigned char> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  png.insert(png.end(), body.begin(), body.end());
  putBigEndian(png, uint32_t(crc32(0, body.data(), uInt(body.size()))));
}

// An RGBA picture as PNG, for looking at the thumbnails.
bool writePng(const std::string& path, const std::vector<uint8_t>& rgba, int w, int h) {
  std::vector<unsigned char> raw;
  for (int y = 0; y < h; ++y) {
    raw.push_back(0);
    raw.insert(raw.end(), rgba.begin() + long(y) * w * 4, rgba.begin() + long(y + 1) * w * 4);
  }
  uLongf size = compressBound(uLong(raw.size()));
  std::vector<unsigned char> packed(size);
  if (compress2(packed.data(), &size, raw.data(), uLong(raw.size()), 9) != Z_OK) return false;
  packed.resize(size);
  std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<unsigned char> header;
  putBigEndian(header, uint32_t(w));
  putBigEndian(header, uint32_t(h));
  header.insert(header.end(), {8, 6, 0, 0, 0});
  pngChunk(png, "IHDR", header);
  pngChunk(png, "IDAT", packed);
  pngChunk(png, "IEND", {});
  return platform::writeFileSafely(path, png.data(), png.size());
}

// What makes one pack: its library base name, its folder under "objects", its texts and its
// objects; `sourcesPrefix` names the generated sources of its two libraries.
struct PackContent {
  std::string name, path, sourcesPrefix;
  int productNumber;
  std::vector<std::u16string> english, german;  // title, then one name per category
  std::vector<StarterObject> objects;
};

// Writes a pack's models, style folders and colour files under "3vozer/objects", its positions
// and scrambled description under "3vozer/info" and the sources of its two libraries (names,
// thumbnails) with a PNG of the thumbnails to look at; false with a message on the first
// failure.
bool writePack(const std::string& data, const std::string& generated, PackContent pack) {
  const std::string info = data + "/3vozer/info";
  const std::string objectsFolder = data + "/3vozer/objects/" + pack.path;
  for (const std::string& folder : {info + "/locales", info + "/images", objectsFolder, generated})
    if (!platform::makeFolders(folder)) {
      std::fprintf(stderr, "packgen_starter: cannot create %s\n", folder.c_str());
      return false;
    }
  std::vector<StarterObject>& objects = pack.objects;
  std::vector<std::u16string>& english = pack.english;
  std::vector<std::u16string>& german = pack.german;
  const int categories = int(english.size()) - 1;
  const int firstNameIndex = int(english.size());
  for (const StarterObject& o : objects) {
    english.push_back(o.englishName);
    german.push_back(o.germanName);
  }
  const int styleNameIndex = int(english.size());
  english.push_back(u"Standard");
  german.push_back(u"Standard");

  std::u16string description = platform::utf8ToUtf16(
      "#NAME " + pack.name + "\r\n#DESCRIPTION 1\r\n#PRODNAME 0\r\n#PRODNUM " +
      std::to_string(pack.productNumber) + "\r\n#PATH " + pack.path + "\r\n#MAXTYPES " +
      std::to_string(categories) + "\r\n#TYPE\r\n");
  std::string positions = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Points>\n";
  std::string thumbnails = "// Thumbnails of the pack, 112 x 84 RGBA each.\n"
                           "static unsigned char packThumbnails[][112 * 84 * 4] = {\n";
  const int sheetColumns = 4;
  const int sheetRows = int((objects.size() + sheetColumns - 1) / sheetColumns);
  std::vector<uint8_t> sheet(size_t(sheetColumns * 112 * sheetRows * 84 * 4), 0);
  for (size_t i = 0; i < objects.size(); ++i) {
    StarterObject& o = objects[i];
    std::string folder = objectsFolder + "/" + o.folder;
    platform::makeFolders(folder + "/style1");
    // The models are built nose (or front) at +y; the file holds them facing -y, the direction
    // in which the heading of an object moving along a route turns a model's nose.
    if (!writeClwModel(folder + "/" + o.folder + ".clw", o.mesh.turnedAround().toClw())) {
      std::fprintf(stderr, "packgen_starter: cannot write the model of %s\n", o.folder.c_str());
      return false;
    }
    writePlainUtf16(folder + "/style1/info.txt",
                    u"#NAME_GER Standard\r\n#NAME_ENG Standard\r\n#NAME_FRA Standard\r\n");
    if (o.flags & 0x3) {
      // The colour the recolouring replaces, and the object's saved colour (blue, green, red,
      // alpha), which starts as that same colour.
      platform::makeFolders(folder + "/style0");
      std::vector<unsigned char> table(256, 0);
      table[0] = o.tintColour.r;
      table[1] = o.tintColour.g;
      table[2] = o.tintColour.b;
      platform::writeFileSafely(folder + "/style0/color.bin", table.data(), table.size());
      unsigned char saved[4] = {o.tintColour.b, o.tintColour.g, o.tintColour.r, 255};
      platform::writeFileSafely(folder + "/color.prf", saved, 4);
    }
    std::string row = o.folder + " " + std::to_string(o.category) + " " + std::to_string(i) + " " +
                      std::to_string(firstNameIndex + int(i)) + " " + std::to_string(styleNameIndex) +
                      " " + std::to_string(o.flags) + " 0 0 0 0 0 0 1 0 1 0";
    description += platform::utf8ToUtf16(row) + u"\r\n";
    if (o.hasPosition) {
      char line[200];
      std::snprintf(line, sizeof line, "  <Point id=\"%s\" lon=\"%.5f\" lat=\"%.5f\"/>\n",
                    o.folder.c_str(), o.longitude, o.latitude);
      positions += line;
    }
    std::vector<uint8_t> picture = renderThumbnail(o.mesh);
    thumbnails += "  {";
    for (size_t b = 0; b < picture.size(); ++b) {
      thumbnails += std::to_string(picture[b]) + (b + 1 < picture.size() ? "," : "");
      if (b % 64 == 63) thumbnails += "\n   ";
    }
    thumbnails += "},\n";
    int sx = int(i % sheetColumns) * 112, sy = int(i / sheetColumns) * 84;
    for (int y = 0; y < 84; ++y)
      for (int x = 0; x < 112; ++x)
        for (int c = 0; c < 4; ++c) {
          uint8_t v = picture[size_t((y * 112 + x) * 4 + c)];
          if (c == 3) v = 255;  // the sheet shows the key colour as it is stored
          sheet[size_t(((sy + y) * sheetColumns * 112 + sx + x) * 4 + c)] = v;
        }
  }
  thumbnails += "};\n";
  positions += "</Points>\n";
  const std::string prefix = generated + "/" + pack.sourcesPrefix;

  std::string names = "// Texts of the pack: title, categories, objects, style names.\n";
  for (int language = 0; language < 2; ++language) {
    const std::vector<std::u16string>& texts = language == 0 ? german : english;
    names += language == 0 ? "static const char16_t* const germanNames[] = {\n"
                           : "static const char16_t* const englishNames[] = {\n";
    for (const std::u16string& t : texts) names += "    " + literal(t) + ",\n";
    names += "};\n";
  }

  bool ok = writeScrambledDescription(info + "/" + pack.name + ".tlv", description) &&
            writeText(info + "/" + pack.name + "gps.xml", positions) &&
            writeText(prefix + "_names.inc", names) &&
            writeText(prefix + "_thumbnails.inc", thumbnails) &&
            writePng(prefix + "_thumbnails.png", sheet, sheetColumns * 112, sheetRows * 84);
  if (!ok) {
    std::fprintf(stderr, "packgen_starter: cannot write the files of the pack %s\n", pack.name.c_str());
    return false;
  }
  std::printf("packgen_starter: %zu objects written to %s\n", objects.size(), objectsFolder.c_str());
  return true;
}

// Writes the overlay models of pack folder "system" (compass roses, navigation globe with its
// pointer marks and style textures); false with a message on the first failure.
bool writeSystemOverlays(const std::string& data, const WorldPicture& world) {
  const std::string system = data + "/3vozer/objects/system/";
  const SystemOverlays overlays = buildSystemOverlays(world);
  auto folderOf = [](const std::string& path) { return path.substr(0, path.rfind('/')); };
  auto fail = [](const std::string& path) {
    std::fprintf(stderr, "packgen_starter: cannot write %s\n", path.c_str());
    return false;
  };
  for (const OverlayModelFile& f : overlays.models)
    if (!platform::makeFolders(folderOf(system + f.path)) || !writeClwModel(system + f.path, f.model))
      return fail(system + f.path);
  for (const OverlayPicture& p : overlays.pictures)
    if (!platform::makeFolders(folderOf(system + p.path)) ||
        !writePng(system + p.path, p.rgba, p.width, p.height))
      return fail(system + p.path);
  for (const OverlayText& t : overlays.texts)
    if (!platform::makeFolders(folderOf(system + t.path)) || !writePlainUtf16(system + t.path, t.text))
      return fail(system + t.path);
  std::printf("packgen_starter: %zu overlay models written to %s\n", overlays.models.size(),
              system.c_str());
  return true;
}

// Reads a JPEG or PNG world picture as top-row-first RGB; false when it cannot be read.
bool readWorldPicture(const std::string& path, WorldPicture& world) {
  FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path.c_str(), 0);
  if (format == FIF_UNKNOWN) format = FreeImage_GetFIFFromFilename(path.c_str());
  if (format == FIF_UNKNOWN) return false;
  FIBITMAP* loaded = FreeImage_Load(format, path.c_str(), 0);
  if (!loaded) return false;
  FIBITMAP* rgb = FreeImage_ConvertTo24Bits(loaded);
  FreeImage_Unload(loaded);
  if (!rgb) return false;
  world.width = int(FreeImage_GetWidth(rgb));
  world.height = int(FreeImage_GetHeight(rgb));
  world.rgb.resize(size_t(world.width) * world.height * 3);
  for (int y = 0; y < world.height; ++y) {
    // FreeImage keeps the bottom row first.
    const BYTE* row = FreeImage_GetScanLine(rgb, world.height - 1 - y);
    for (int x = 0; x < world.width; ++x) {
      uint8_t* p = &world.rgb[(size_t(y) * world.width + x) * 3];
      p[0] = row[x * 3 + FI_RGBA_RED];
      p[1] = row[x * 3 + FI_RGBA_GREEN];
      p[2] = row[x * 3 + FI_RGBA_BLUE];
    }
  }
  FreeImage_Unload(rgb);
  return world.width > 0 && world.height > 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: packgen_starter <data folder> <generated sources folder> [world picture]\n");
    return 2;
  }
  const std::string data = argv[1], generated = argv[2];
  // The navigation globe's pictures are made from the world picture; without it they are a
  // stylised world.
  WorldPicture world;
  if (argc == 4 && !readWorldPicture(argv[3], world)) {
    std::fprintf(stderr, "packgen_starter: cannot read the world picture %s\n", argv[3]);
    return 1;
  }
  PackContent travel{"travel", "Travel", "travel", 1,
                     {u"Travel pack", u"Vehicles", u"Markers", u"Landmarks"},
                     {u"Reisepaket", u"Fahrzeuge", u"Markierungen", u"Wahrzeichen"},
                     buildStarterObjects()};
  // The objects a new project names by default (pack folder "system"): without them its first
  // head object or stopover object could not be loaded, and without the pack's libraries the
  // side panel could not show their thumbnails.
  PackContent system{"system", "system", "system", 2,
                     {u"Standard objects", u"Cars", u"Ships", u"Trains", u"Aircraft", u"Bicycles",
                      u"Walkers", u"Flags", u"Buildings", u"Pins"},
                     {u"Standardobjekte", u"Autos", u"Schiffe", u"Z\u00FCge", u"Flugzeuge",
                      u"Fahrr\u00E4der", u"Wanderer", u"Fahnen", u"Geb\u00E4ude", u"Stecknadeln"},
                     buildSystemObjects()};
  return writePack(data, generated, std::move(travel)) &&
                 writePack(data, generated, std::move(system)) && writeSystemOverlays(data, world)
             ? 0
             : 1;
}
