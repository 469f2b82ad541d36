# The free objects page with 5,000 objects, beside a plain sort of their names.
tlv_add_bench(NAME mainwindow_object_pages SOURCES object_pages_bench.cpp DEPS mainwindow gui platform)
add_dependencies(bench_mainwindow_object_pages skin_sheet)
