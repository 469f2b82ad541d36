# The UI text tables: data/texts holds one text file per language; make_text_tables turns them
# into a C++ source at build time, with one set of tables per edition (a few texts carry its name).
add_executable(make_text_tables ${CMAKE_SOURCE_DIR}/data/texts/make_text_tables.cpp)
target_compile_options(make_text_tables PRIVATE ${TLV_WARNINGS})

set(tlv_text_sources
  ${CMAKE_SOURCE_DIR}/data/texts/de.txt
  ${CMAKE_SOURCE_DIR}/data/texts/en.txt
  ${CMAKE_SOURCE_DIR}/data/texts/fr.txt
  ${CMAKE_SOURCE_DIR}/data/texts/it.txt)
string(REPLACE ";" "," tlv_text_editions "${TLV_EDITIONS}")
set(tlv_text_tables_cpp ${CMAKE_CURRENT_BINARY_DIR}/text_tables_data.cpp)
add_custom_command(
  OUTPUT ${tlv_text_tables_cpp}
  COMMAND make_text_tables ${tlv_text_tables_cpp} "${tlv_text_editions}" ${tlv_text_sources}
  DEPENDS make_text_tables ${tlv_text_sources}
  COMMENT "Generating the UI text tables"
  VERBATIM)
add_custom_target(gui_text_tables DEPENDS ${tlv_text_tables_cpp})

list(APPEND gui_extra_sources ${tlv_text_tables_cpp})
list(APPEND gui_extra_deps gui_text_tables)
