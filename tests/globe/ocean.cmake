# The animated ocean on the real globe under Xvfb: waves moving with the scene time, the mirror
# image of the sky, the flat program, and the whole Earth from far away.
if(TARGET tlv_globe_test_support)
  tlv_add_test(NAME globe_ocean_render LABEL gl TIMEOUT 400
    SOURCES ocean_render_test.cpp
    DEPS globe LIBS tlv_globe_test_support)
endif()
# The CPU wave path against the graphics card's passes on a small grid, under Xvfb.
tlv_add_test(NAME globe_ocean_fft LABEL gl TIMEOUT 120
  SOURCES ocean_fft_test.cpp
  DEPS globe platform)
# Mipmaps made on the CPU, against the ones the driver makes, under Xvfb.
tlv_add_test(NAME globe_mipmap_chain LABEL gl TIMEOUT 120
  SOURCES mipmap_chain_test.cpp
  DEPS globe platform)
