# The place search over its index against a plain walk of the place tree. Built with
# AddressSanitizer: the scan reads the index in blocks that run past the end of a range.
tlv_add_test(NAME place_search_index LABEL unit ASAN
  SOURCES place_search_index_test.cpp place_fixture.cpp
  DEPS catalogues placetools platform)
