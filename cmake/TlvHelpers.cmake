# Helpers shared by every subsystem, test and benchmark folder.
#
# tlv_add_library(NAME name SOURCES ... [DEPS other subsystems] [LIBS outside libraries])
#   makes the static library tlv_<name>, and an AddressSanitizer twin tlv_<name>_asan and a
#   ThreadSanitizer twin tlv_<name>_tsan that are only built when a test of theirs links them.
#   All three are compiled as unity builds, a few sources per compiler run
#   (TLV_UNITY_SANITIZER_BUILDS and TLV_UNITY_PLAIN_BUILDS below).
# tlv_add_test(NAME name LABEL unit|gl|ui SOURCES ... [DEPS ...] [LIBS ...] [ASAN | TSAN])
#   makes a GoogleTest program registered with CTest; gl and ui tests run under their own Xvfb
#   server; ASAN builds the test and every subsystem it uses with AddressSanitizer, TSAN with
#   ThreadSanitizer (label tsan; reports inside Mesa, GDAL and OpenThreads are suppressed by
#   tools/tsan-suppressions.txt, and any other report fails the test).
#   Test support files that several tests share (TLV_SHARED_TEST_SOURCES) are compiled once per
#   sanitizer variant and linked into each of them.
#   The libraries of TLV_SCENE_GRAPH_LIBRARIES and every test reuse a precompiled header made
#   once per sanitizer variant (_tlv_use_pch below).
# tlv_register_test(NAME name TARGET test_target LABEL ... [ASAN | TSAN] [TIMEOUT s] [ENV ...])
#   registers one more CTest entry for a test program made by tlv_add_test (the same program
#   run with other settings).
# tlv_add_bench(NAME name SOURCES ... [DEPS ...] [LIBS ...])
#   makes a Google Benchmark program under bench/ (not a test).

set(TLV_WARNINGS -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)
set(TLV_ASAN_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
set(TLV_TSAN_FLAGS -fsanitize=thread -fno-omit-frame-pointer)
set(TLV_XVFB_WRAPPER ${CMAKE_SOURCE_DIR}/tools/with-xvfb.sh)

# The test jobs `make test` runs at once: one and a half per processor, two on a machine of up to
# three (nproc follows the affinity `make test` runs under), since a window test spends much of its
# time waiting for the program it drives. A window test counts as a fifth of the jobs, so about
# four run at once on a large machine and four on a machine of two. The Makefile computes the
# same number.
execute_process(COMMAND nproc OUTPUT_VARIABLE TLV_PROCESSORS OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE nproc_failed)
if(nproc_failed OR NOT TLV_PROCESSORS MATCHES "^[0-9]+$")
  set(TLV_PROCESSORS 2)
endif()
if(TLV_PROCESSORS LESS_EQUAL 3)
  math(EXPR TLV_TEST_PROCESSORS "${TLV_PROCESSORS} * 2")
else()
  math(EXPR TLV_TEST_PROCESSORS "${TLV_PROCESSORS} * 3 / 2")
endif()
math(EXPR TLV_WINDOW_TEST_PROCESSORS "${TLV_TEST_PROCESSORS} / 5")
if(TLV_WINDOW_TEST_PROCESSORS LESS 1)
  set(TLV_WINDOW_TEST_PROCESSORS 1)
endif()

# The sanitizer copies of the libraries are compiled at -O1 in the optimised build types:
# UndefinedBehaviorSanitizer at -O2 takes about twice as long to compile as at -O1, and the
# sanitizers' reports gain nothing from -O2 (the plain libraries keep it). The tests' own code
# is compiled without optimisation: it spends its time in the libraries it calls, and a test
# file with many cases compiles in about half the time at -O0 (27 % less over a sample of 14).
set(TLV_SANITIZER_OPTIMISATION $<$<CONFIG:RelWithDebInfo,Release>:-O1>)
set(TLV_TEST_OPTIMISATION $<$<CONFIG:RelWithDebInfo,Release>:-O0>)

# Test support compiled once per sanitizer variant (see tlv_add_test). A file belongs here only
# when it reads no definition that a single test adds for itself.
set(TLV_SHARED_TEST_SOURCES)
foreach(f app/program_driver.cpp app/program_film_export.cpp app/program_project_file.cpp
    app/wiring_view_scene.cpp catalogues/place_fixture.cpp dialogs/dialog_test_support.cpp
    gui/image_output.cpp gui/ui_driver.cpp mainwindow/panel_fixture.cpp maps/geotiff_fixtures.cpp
    maps/map_fixtures.cpp model/model_test_support.cpp video/export_test_support.cpp
    video/video_test_support.cpp)
  list(APPEND TLV_SHARED_TEST_SOURCES ${CMAKE_SOURCE_DIR}/tests/${f})
endforeach()

# Precompiled headers. Parsing the OpenSceneGraph, GoogleTest and standard headers is most of
# the compile time of a file that uses them, so each is parsed once per kind and sanitizer
# variant into a precompiled header that every target of that kind reuses: one for the libraries
# most of whose files draw with OpenSceneGraph (TLV_SCENE_GRAPH_LIBRARIES), one for the tests of
# those libraries (GoogleTest and OpenSceneGraph) and one for all other tests (GoogleTest). Loading
# a precompiled header costs about a second, more than a file without those headers spends on
# them, so the other libraries have none. Only outside headers that no file of ours configures
# with a definition of its own are in them: including them first cannot change a file's meaning.
# GCC uses a precompiled header only when the file's flags match those it was made with (it skips
# an unusable one in silence; -Winvalid-pch names it): the owners below take the same settings
# as the targets that reuse them. TLV_PRECOMPILED_HEADERS=OFF builds without them.
option(TLV_PRECOMPILED_HEADERS "Parse the outside headers once per variant" ON)
set(TLV_SCENE_GRAPH_LIBRARIES globe scene animation routes app animation_wiring scene_wiring
    route_wiring)
set(TLV_PCH_STANDARD <algorithm> <array> <atomic> <chrono> <cmath> <cstdint> <cstdio> <cstdlib>
    <cstring> <functional> <map> <memory> <mutex> <set> <string> <string_view> <thread> <utility>
    <vector>)
set(TLV_PCH_SCENE_GRAPH <osg/Billboard> <osg/CoordinateSystemNode> <osg/Geode> <osg/Geometry>
    <osg/Image> <osg/LOD> <osg/MatrixTransform> <osg/PagedLOD> <osg/Program> <osg/Switch>
    <osg/Texture2D> <osg/Texture3D> <osgUtil/CullVisitor> <osgUtil/LineSegmentIntersector>
    <osgViewer/CompositeViewer>)
set(TLV_PCH_TEST <gtest/gtest.h>)
set(TLV_PCH_ANCHOR ${CMAKE_BINARY_DIR}/generated/tlv_pch_anchor.cpp)
if(TLV_PRECOMPILED_HEADERS AND NOT EXISTS ${TLV_PCH_ANCHOR})
  file(WRITE ${TLV_PCH_ANCHOR} "// The one source of a target that only makes a precompiled header.\n")
endif()

# _tlv_test_position_independent(target): test objects are compiled as the position-independent
# executable they go into (-fPIE, also for the shared test objects), so that all of them can use
# one precompiled header: GCC refuses one made with -fPIC for a -fPIE file.
function(_tlv_test_position_independent t)
  set_target_properties(${t} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  target_compile_options(${t} PRIVATE -fPIE)
endfunction()

# _tlv_use_pch(target kind variant): target reuses the precompiled header of that kind
# (library, test, scene_test) and variant, made by an object library at its first use.
function(_tlv_use_pch t kind variant)
  if(NOT TLV_PRECOMPILED_HEADERS)
    return()
  endif()
  set(owner tlv_pch_${kind}${variant})
  if(NOT TARGET ${owner})
    add_library(${owner} OBJECT ${TLV_PCH_ANCHOR})
    set_target_properties(${owner} PROPERTIES EXCLUDE_FROM_ALL ON)
    if(kind STREQUAL "library")
      target_compile_options(${owner} PRIVATE ${TLV_WARNINGS})
      _tlv_sanitizer_settings(${owner} "${variant}" PRIVATE)
      target_precompile_headers(${owner} PRIVATE ${TLV_PCH_STANDARD} ${TLV_PCH_SCENE_GRAPH})
    else()
      _tlv_test_compile_settings(${owner} "${variant}")
      _tlv_test_position_independent(${owner})
      target_link_libraries(${owner} PRIVATE GTest::gtest Threads::Threads)
      set(headers ${TLV_PCH_TEST})
      if(kind STREQUAL "scene_test")
        list(APPEND headers ${TLV_PCH_STANDARD} ${TLV_PCH_SCENE_GRAPH})
      endif()
      target_precompile_headers(${owner} PRIVATE ${headers})
    endif()
  endif()
  target_precompile_headers(${t} REUSE_FROM ${owner})
endfunction()

# _tlv_sanitizer_settings(target variant visibility): the compile settings of a library's
# sanitizer variant.
function(_tlv_sanitizer_settings t variant visibility)
  if(variant STREQUAL "_asan")
    target_compile_options(${t} ${visibility} ${TLV_ASAN_FLAGS})
    target_compile_options(${t} PRIVATE ${TLV_SANITIZER_OPTIMISATION})
  elseif(variant STREQUAL "_tsan")
    target_compile_options(${t} ${visibility} ${TLV_TSAN_FLAGS})
    target_compile_options(${t} PRIVATE ${TLV_SANITIZER_OPTIMISATION})
    target_compile_definitions(${t} ${visibility} TLV_THREAD_SANITIZER=1)
  endif()
endfunction()

# Unity builds of the sanitizer twins. Each _asan and _tsan library is compiled in batches of
# TLV_UNITY_BATCH_SIZE sources, one compiler run per batch that includes its .cpp files in turn,
# so the headers they share are parsed and instrumented once per batch instead of once per file.
# The twins take about half of the whole build's compile time, and in batches less than half of
# their own: on two processors a clean build of every twin takes 9 minutes instead of 20 (1070
# instead of 2430 processor seconds). Batches of 16 beat batches of 8 there (535 s against
# 585 s): the few long last batches cost less than the headers that smaller batches parse again.
# The plain libraries are compiled in batches too (TLV_UNITY_PLAIN_BUILDS): at -O2 they take 390
# instead of 920 processor seconds in a clean build. A developer who edits one file at a time
# turns them off, so that an edit recompiles only its file. In a batch the anonymous namespaces
# and statics of its files share one scope, so the file-local names of a library's sources are
# kept distinct, and a file whose headers or using-directives would change what the later files
# of its batch mean compiles on its own (TLV_UNITY_OWN_SOURCES). TLV_UNITY_SANITIZER_BUILDS=OFF
# compiles the twins file by file.
option(TLV_UNITY_SANITIZER_BUILDS
       "Compile the sanitizer twins in batches, in half their time on a small machine" ON)
option(TLV_UNITY_PLAIN_BUILDS
       "Compile the plain libraries in batches (OFF: an edit recompiles only its own file)" ON)
set(TLV_UNITY_BATCH_SIZE 16 CACHE STRING "Source files compiled together in a batch")
# Sources that keep a compiler run of their own in those batches, because what they bring in
# would reach the files after them in a batch. (CMake also leaves out by itself a source with
# compile definitions of its own, such as the library loaders of platform/.)
set(TLV_UNITY_OWN_SOURCES
  # X11's headers define None, Bool, Status, Success, True, False and many more as macros.
  platform/clipboard.cpp
  platform/display.cpp
  platform/gl_window.cpp
  platform/x11_event_injection.cpp
  platform/x11_window.cpp
  # minizip's ioapi.h defines glibc's large-file macros, which would make the system headers
  # that a later file includes first declare stat and fstat as stat64 and fstat64.
  routes/gps_kml_reader.cpp
  # They include globe/frame_render.h, whose platform/gl_window.h names an X window id
  # platform::NativeWindow, while gui/gui_window.h, which the other files of their libraries
  # include, declares the toolkit's window record under that name.
  dialogs/object_selection_preview.cpp
  video/export_view.cpp
  # A using-directive at namespace scope, which would also hold in the files after them.
  app/object_commands.cpp
  app/object_free_commands.cpp
  app/route_tools_commands.cpp
  app/route_tools_line.cpp
  mainwindow/pages/object_free_pages.cpp
  mainwindow/pages/object_pages.cpp)
foreach(f ${TLV_UNITY_OWN_SOURCES})
  if(NOT EXISTS ${CMAKE_SOURCE_DIR}/${f})
    message(FATAL_ERROR "TLV_UNITY_OWN_SOURCES names ${f}, which does not exist")
  endif()
endforeach()

# _tlv_unity_settings(target variant sources...): batches for a library of that variant ("" for
# the plain one), with the sources of TLV_UNITY_OWN_SOURCES left out of them.
function(_tlv_unity_settings t variant)
  if(variant STREQUAL "" AND NOT TLV_UNITY_PLAIN_BUILDS)
    return()
  elseif(NOT variant STREQUAL "" AND NOT TLV_UNITY_SANITIZER_BUILDS)
    return()
  endif()
  set_target_properties(${t} PROPERTIES UNITY_BUILD ON
                        UNITY_BUILD_BATCH_SIZE ${TLV_UNITY_BATCH_SIZE})
  foreach(s ${ARGN})
    get_filename_component(abs ${s} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${abs})
    if(rel IN_LIST TLV_UNITY_OWN_SOURCES)
      set_source_files_properties(${s} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()

function(tlv_add_library)
  cmake_parse_arguments(A "" "NAME" "SOURCES;DEPS;LIBS;INCLUDES" ${ARGN})
  foreach(variant "" "_asan" "_tsan")
    set(t tlv_${A_NAME}${variant})
    add_library(${t} STATIC ${A_SOURCES})
    target_compile_options(${t} PRIVATE ${TLV_WARNINGS})
    if(A_NAME IN_LIST TLV_SCENE_GRAPH_LIBRARIES)
      _tlv_use_pch(${t} library "${variant}")
    endif()
    target_include_directories(${t} PUBLIC ${CMAKE_SOURCE_DIR} ${A_INCLUDES})
    set(deps)
    # Every subsystem may read what differs between the editions.
    if(NOT A_NAME STREQUAL "edition")
      list(APPEND deps tlv_edition${variant})
    endif()
    foreach(d ${A_DEPS})
      list(APPEND deps tlv_${d}${variant})
    endforeach()
    target_link_libraries(${t} PUBLIC ${deps} ${A_LIBS} Threads::Threads)
    _tlv_sanitizer_settings(${t} "${variant}" PUBLIC)
    if(variant STREQUAL "_asan")
      target_link_options(${t} PUBLIC ${TLV_ASAN_FLAGS})
      set_target_properties(${t} PROPERTIES EXCLUDE_FROM_ALL ON)
    elseif(variant STREQUAL "_tsan")
      target_link_options(${t} PUBLIC ${TLV_TSAN_FLAGS})
      set_target_properties(${t} PROPERTIES EXCLUDE_FROM_ALL ON)
    endif()
    _tlv_unity_settings(${t} "${variant}" ${A_SOURCES})
  endforeach()
endfunction()

# _tlv_test_output_dir(OUT_VAR variant): where a test of that sanitizer variant writes.
# A sanitizer twin may run beside its plain test: it gets output and scratch files of its own.
function(_tlv_test_output_dir out variant)
  set(dir ${CMAKE_BINARY_DIR}/test-output)
  if(variant STREQUAL "_tsan")
    set(dir ${CMAKE_BINARY_DIR}/test-output/tsan)
  elseif(variant STREQUAL "_asan")
    set(dir ${CMAKE_BINARY_DIR}/test-output/asan)
  endif()
  set(${out} ${dir} PARENT_SCOPE)
endfunction()

# _tlv_test_compile_settings(target variant visibility): the compile settings every test
# object shares: warnings, source and build folders, optimisation and the sanitizer.
function(_tlv_test_compile_settings t variant)
  _tlv_test_output_dir(output_dir "${variant}")
  target_compile_options(${t} PRIVATE ${TLV_WARNINGS} ${TLV_TEST_OPTIMISATION})
  target_include_directories(${t} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_definitions(${t} PRIVATE
    TLV_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    TLV_BINARY_DIR="${CMAKE_BINARY_DIR}"
    TLV_TEST_OUTPUT_DIR="${output_dir}")
  if(variant STREQUAL "_asan")
    target_compile_options(${t} PRIVATE ${TLV_ASAN_FLAGS})
  elseif(variant STREQUAL "_tsan")
    target_compile_options(${t} PRIVATE ${TLV_TSAN_FLAGS})
    target_compile_definitions(${t} PRIVATE TLV_THREAD_SANITIZER=1)
  endif()
endfunction()

# _tlv_shared_test_object(OUT_VAR source variant libraries...): the object library that holds
# a shared test support file for one sanitizer variant, made at its first use. The libraries
# of that first test give it their include folders; every later test links what it calls.
function(_tlv_shared_test_object out source variant pch_kind)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/tests ${source})
  string(REGEX REPLACE "[^A-Za-z0-9]" "_" id ${rel})
  set(obj tlv_testobj_${id}${variant})
  if(NOT TARGET ${obj})
    add_library(${obj} OBJECT ${source})
    _tlv_test_compile_settings(${obj} "${variant}")
    _tlv_test_position_independent(${obj})
    _tlv_use_pch(${obj} ${pch_kind} "${variant}")
    target_link_libraries(${obj} PRIVATE ${ARGN} GTest::gtest GTest::gmock Threads::Threads)
  endif()
  set(${out} ${obj} PARENT_SCOPE)
endfunction()

function(tlv_add_test)
  cmake_parse_arguments(A "ASAN;TSAN" "NAME;LABEL;TIMEOUT" "SOURCES;DEPS;LIBS" ${ARGN})
  if(NOT A_LABEL)
    set(A_LABEL unit)
  endif()
  set(variant "")
  set(sanitizer "")
  if(A_ASAN)
    set(variant "_asan")
    set(sanitizer ASAN)
  elseif(A_TSAN)
    set(variant "_tsan")
    set(sanitizer TSAN)
  endif()
  set(t test_${A_NAME})
  set(deps)
  foreach(d ${A_DEPS})
    list(APPEND deps tlv_${d}${variant})
  endforeach()
  # The tests of the scene graph libraries mostly draw with OpenSceneGraph themselves.
  set(pch_kind test)
  foreach(d ${A_DEPS})
    if(d IN_LIST TLV_SCENE_GRAPH_LIBRARIES)
      set(pch_kind scene_test)
    endif()
  endforeach()
  set(own_sources)
  set(shared_objects)
  foreach(s ${A_SOURCES})
    get_filename_component(abs ${s} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    if(abs IN_LIST TLV_SHARED_TEST_SOURCES)
      _tlv_shared_test_object(obj ${abs} "${variant}" ${pch_kind} ${deps} ${A_LIBS})
      list(APPEND shared_objects $<TARGET_OBJECTS:${obj}>)
    else()
      list(APPEND own_sources ${s})
    endif()
  endforeach()
  add_executable(${t} ${own_sources} ${shared_objects})
  _tlv_test_compile_settings(${t} "${variant}")
  _tlv_test_position_independent(${t})
  _tlv_use_pch(${t} ${pch_kind} "${variant}")
  target_link_libraries(${t} PRIVATE ${deps} ${A_LIBS} GTest::gtest GTest::gtest_main GTest::gmock
                        Threads::Threads)
  if(A_ASAN)
    target_link_options(${t} PRIVATE ${TLV_ASAN_FLAGS})
  elseif(A_TSAN)
    target_link_options(${t} PRIVATE ${TLV_TSAN_FLAGS})
  endif()
  tlv_register_test(NAME ${A_NAME} TARGET ${t} LABEL ${A_LABEL} ${sanitizer} TIMEOUT ${A_TIMEOUT})
endfunction()

function(tlv_register_test)
  cmake_parse_arguments(A "ASAN;TSAN" "NAME;TARGET;LABEL;TIMEOUT" "ENV" ${ARGN})
  set(variant "")
  if(A_ASAN)
    set(variant "_asan")
  elseif(A_TSAN)
    set(variant "_tsan")
  endif()
  _tlv_test_output_dir(output_dir "${variant}")
  # ThreadSanitizer needs the address layout it was built for; a kernel with more address
  # randomisation than this compiler's TSan knows would make it refuse to start.
  set(launcher)
  if(A_TSAN)
    set(launcher setarch x86_64 -R)
  endif()
  if(A_LABEL STREQUAL "unit")
    add_test(NAME ${A_NAME} COMMAND ${launcher} $<TARGET_FILE:${A_TARGET}>)
  else()
    add_test(NAME ${A_NAME} COMMAND ${TLV_XVFB_WRAPPER} ${launcher} $<TARGET_FILE:${A_TARGET}>)
  endif()
  set(labels ${A_LABEL})
  if(A_ASAN)
    list(APPEND labels asan)
  elseif(A_TSAN)
    list(APPEND labels tsan)
  endif()
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 600)
  endif()
  # A ThreadSanitizer report fails the test (exit code 66) once the test has run.
  set(tsan_options "TSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tools/tsan-suppressions.txt")
  string(APPEND tsan_options ":exitcode=66:second_deadlock_stack=1:history_size=4")
  set_tests_properties(${A_NAME} PROPERTIES LABELS "${labels}" TIMEOUT ${A_TIMEOUT}
    ENVIRONMENT "TLV_TEST_OUTPUT_DIR=${output_dir};ASAN_OPTIONS=detect_leaks=0;${tsan_options};${A_ENV}")
  # Window tests run beside the others: each has an X server of its own (tools/with-xvfb.sh),
  # so focus and input are never shared, and they wait for the program's state, not for time.
  # Each counts as several of CTest's jobs (a fifth of the processors, at least one), so only a
  # few drive a program at once beside the other tests, and they start before the short tests
  # (their time-out stands for their length) so that the longest never runs last alone.
  if(A_LABEL STREQUAL "ui")
    set_tests_properties(${A_NAME} PROPERTIES PROCESSORS ${TLV_WINDOW_TEST_PROCESSORS}
                         COST ${A_TIMEOUT})
  elseif(A_LABEL STREQUAL "gl")
    # The drawing tests too: the sanitized globe tests take minutes on a small machine, and
    # started late they would end the run alone.
    set_tests_properties(${A_NAME} PROPERTIES COST ${A_TIMEOUT})
  endif()
endfunction()

function(tlv_add_bench)
  cmake_parse_arguments(A "" "NAME" "SOURCES;DEPS;LIBS" ${ARGN})
  find_package(benchmark QUIET)
  if(NOT benchmark_FOUND)
    return()
  endif()
  set(t bench_${A_NAME})
  add_executable(${t} ${A_SOURCES})
  target_compile_options(${t} PRIVATE ${TLV_WARNINGS})
  set(deps)
  foreach(d ${A_DEPS})
    list(APPEND deps tlv_${d})
  endforeach()
  target_link_libraries(${t} PRIVATE ${deps} ${A_LIBS} benchmark::benchmark Threads::Threads)
  target_include_directories(${t} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_definitions(${t} PRIVATE TLV_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    TLV_BINARY_DIR="${CMAKE_BINARY_DIR}")
  set_target_properties(${t} PROPERTIES EXCLUDE_FROM_ALL ON)
  add_dependencies(benchmarks ${t})
endfunction()

# tlv_library_soname(OUT_VAR LIBRARY)
#   sets OUT_VAR to the SONAME of a shared library, given as an imported target or a file, so
#   code that loads the library on demand names exactly the version it was built against.
function(tlv_library_soname out library)
  set(file ${library})
  if(TARGET ${library})
    get_target_property(file ${library} IMPORTED_LOCATION)
    if(NOT file)
      get_target_property(configs ${library} IMPORTED_CONFIGURATIONS)
      foreach(config ${configs})
        get_target_property(file ${library} IMPORTED_LOCATION_${config})
        if(file)
          break()
        endif()
      endforeach()
    endif()
  endif()
  if(NOT file OR NOT EXISTS "${file}")
    message(FATAL_ERROR "No library file for ${library} to read its SONAME from")
  endif()
  set(objdump ${CMAKE_OBJDUMP})
  if(NOT objdump)
    find_program(objdump objdump REQUIRED)
  endif()
  execute_process(COMMAND ${objdump} -p ${file} OUTPUT_VARIABLE headers RESULT_VARIABLE failed
                  ERROR_QUIET)
  string(REGEX MATCH "SONAME[ \t]+([^ \t\r\n]+)" found "${headers}")
  if(failed OR NOT found)
    message(FATAL_ERROR "${file} names no SONAME")
  endif()
  set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()
