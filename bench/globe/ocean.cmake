# The ocean's cost: editor frames with and without the sea at 1024x720 and 1920x1080, and the
# wave transform on the graphics card against FFTW's own plan for the same transforms.
find_library(TLV_FFTW3F_LIBRARY fftw3f)
find_path(TLV_FFTW3_INCLUDE_DIR fftw3.h)
if(TARGET tlv_globe_test_support AND TLV_FFTW3F_LIBRARY AND TLV_FFTW3_INCLUDE_DIR)
  tlv_add_bench(NAME ocean SOURCES ocean_bench.cpp DEPS globe
    LIBS tlv_globe_test_support ${TLV_FFTW3F_LIBRARY})
  if(TARGET bench_ocean)
    target_include_directories(bench_ocean PRIVATE ${TLV_FFTW3_INCLUDE_DIR})
  endif()
endif()
