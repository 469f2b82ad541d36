// GDAL's C entry points, reached through a table that is filled when GDAL is first needed
// (importing an own map, decoding a TIFF or height tile), so the program starts without it.
#pragma once
#include <gdal.h>
#include <cpl_conv.h>
#include <cpl_error.h>
#include <cpl_vsi.h>

#include <string>

// Every GDAL function the program calls.
#define TLV_GDAL_FUNCTIONS(X) \
  X(GDALAllRegister)          \
  X(GDALOpen)                 \
  X(GDALClose)                \
  X(GDALGetRasterXSize)       \
  X(GDALGetRasterYSize)       \
  X(GDALGetRasterCount)       \
  X(GDALGetRasterBand)        \
  X(GDALGetRasterBandXSize)   \
  X(GDALGetRasterDataType)    \
  X(GDALGetRasterNoDataValue) \
  X(GDALRasterIO)             \
  X(GDALGetProjectionRef)     \
  X(GDALGetGeoTransform)      \
  X(GDALGetCacheMax64)        \
  X(GDALSetCacheMax64)        \
  X(CPLSetConfigOption)       \
  X(CPLPushErrorHandler)      \
  X(CPLPopErrorHandler)       \
  X(CPLQuietErrorHandler)     \
  X(VSIFileFromMemBuffer)     \
  X(VSIFCloseL)               \
  X(VSIUnlink)

namespace platform {

// The table: each member has the name and type of the GDAL function it points to.
struct GdalLibrary {
#define TLV_GDAL_MEMBER(name) decltype(&::name) name = nullptr;
  TLV_GDAL_FUNCTIONS(TLV_GDAL_MEMBER)
#undef TLV_GDAL_MEMBER
};

// GDAL's table, loading the library on the first call (from any thread); nullptr when the
// library or one of its functions is missing, which is reported once on stderr.
const GdalLibrary* gdalLibrary();

// Test hook: the library name (SONAME) the next load uses instead of the installed GDAL's;
// an empty name goes back to the installed one. The next gdalLibrary() call loads again.
void setGdalLibraryNameForTests(const std::string& soname);

}  // namespace platform
