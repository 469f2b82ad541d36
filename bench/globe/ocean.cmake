# The ocean's cost: editor frames with and without the sea at 1024x720 and 1920x1080, and the
# wave transform on the CPU and on the graphics card against FFTW's own plan for the same
# transforms (the globe links FFTW).
if(TARGET tlv_globe_test_support)
  tlv_add_bench(NAME ocean SOURCES ocean_bench.cpp DEPS globe LIBS tlv_globe_test_support)
endif()
