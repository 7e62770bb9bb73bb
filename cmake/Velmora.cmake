# Build helpers shared by every folder.

# One precompiled header for Qt and the standard library, reused by all targets
# so that it is compiled once per configuration.
function(velmora_add_pch_target)
  # Written only when it changes: a new time stamp would build the header again.
  file(CONFIGURE OUTPUT "${CMAKE_BINARY_DIR}/velmora_pch.cpp" CONTENT "// holds the precompiled header only\n")
  add_library(velmora_pch STATIC "${CMAKE_BINARY_DIR}/velmora_pch.cpp")
  set_target_properties(velmora_pch PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  target_link_libraries(velmora_pch PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets fmt::fmt)
  target_precompile_headers(velmora_pch PRIVATE
    <QtCore/QtCore> <QtGui/QtGui> <QtWidgets/QtWidgets>
    <algorithm> <array> <atomic> <cmath> <cstdint> <functional> <map> <memory>
    <mutex> <optional> <span> <string> <string_view> <vector>
    <fmt/format.h>)
endfunction()

# A target that reuses the header compiles with the definitions it was made with:
# fmt's among them, which a target that does not use fmt itself would lack.
function(velmora_use_pch target)
  target_precompile_headers(${target} REUSE_FROM velmora_pch)
  target_link_libraries(${target} PRIVATE fmt::fmt)
endfunction()

# A program whose sources include their own .moc leaves AUTOMOC's
# mocs_compilation.cpp empty: loading the precompiled header would cost that
# empty file seconds, once per test program and benchmark.
function(velmora_compile_moc_list_plain target)
  set_source_files_properties("${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp"
    TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# velmora_library(name [UNITY] SOURCES ... LIBS ...): a static library of one
# folder. UNITY compiles its sources together in batches (with VELMORA_UNITY):
# only for folders whose files keep no file-local names in common.
function(velmora_library name)
  cmake_parse_arguments(ARG "UNITY" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  set_property(DIRECTORY "${CMAKE_SOURCE_DIR}" APPEND PROPERTY VELMORA_LIBRARIES ${name})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${ARG_LIBS} fmt::fmt)
  velmora_use_pch(${name})
  if(ARG_UNITY AND VELMORA_UNITY)
    # Sources that cannot share a translation unit with others carry
    # SKIP_UNITY_BUILD_INCLUSION in their folder's CMakeLists.txt.
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
  endif()
endfunction()

# velmora_program(name SOURCES ... LIBS ...): one of the suite's programs.
function(velmora_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  velmora_use_pch(${name})
endfunction()

# A test program: the test main and what every test may use.
function(velmora_add_test_program program)
  add_executable(${program})
  # QT_WIDGETS_LIB is defined for every target, so QtTest's headers pull in
  # QApplication and QWidget: every test links Widgets.
  target_link_libraries(${program} PRIVATE velmora_test_main velmora_test_support Qt6::Test Qt6::Widgets)
  velmora_use_pch(${program})
  velmora_compile_moc_list_plain(${program})
endfunction()

# velmora_test(name SOURCES ... LIBS ... [LABELS ...] [TIMEOUT s] [OWN_PROGRAM]
#              [DEPENDS target ...] [DEFINITIONS def ...]):
# a QtTest test run by CTest headless, with its own HOME and XDG folders
# so that it never reads or writes a user's settings and runs in parallel.
# The tests of one folder share one program, compiled in batches; ctest names
# the test's source to it (tests/support/TestMain.h). End-to-end and threaded
# tests have programs of their own kind (tests_<folder>_e2e, _threads), which
# the targets velmora_e2e_tests and velmora_threads_tests build for the Release
# and ThreadSanitizer trees. OWN_PROGRAM gives a test a program of its own.
# A test that skipped part of itself and failed nothing exits with 77
# (tests/support/TestMain.h), which ctest reports as skipped, never as passed.
function(velmora_test name)
  cmake_parse_arguments(ARG "OWN_PROGRAM" "TIMEOUT" "SOURCES;LIBS;LABELS;DEPENDS;DEFINITIONS" ${ARGN})
  # End-to-end tests run in the Release tree too (label e2e): faults that only
  # show optimised must not pass unseen.
  if(name MATCHES "_e2e$")
    list(APPEND ARG_LABELS e2e)
  endif()
  set(source_name "")
  foreach(source ${ARG_SOURCES})
    if(source MATCHES "^tst_.*\\.cpp$")
      get_filename_component(source_name "${source}" NAME_WE)
      # A test that fills a small disk of its own (tests/support/SmallFilesystem.h)
      # skips where it may not mount one, and CI refuses that skip (label
      # fulldisk, scripts/skipped-tests.py). The label comes with the use, so
      # that no full-disk test is left without it.
      file(READ "${CMAKE_CURRENT_SOURCE_DIR}/${source}" text)
      if(text MATCHES "SmallFilesystem" AND NOT "fulldisk" IN_LIST ARG_LABELS)
        list(APPEND ARG_LABELS fulldisk)
      endif()
    endif()
  endforeach()
  if(NOT source_name)
    message(FATAL_ERROR "${name}: no tst_*.cpp among its sources")
  endif()
  if(ARG_OWN_PROGRAM)
    set(program ${name})
    velmora_add_test_program(${program})
  else()
    get_filename_component(folder "${CMAKE_CURRENT_SOURCE_DIR}" NAME)
    set(program tests_${folder})
    if("e2e" IN_LIST ARG_LABELS)
      string(APPEND program _e2e)
    elseif("threads" IN_LIST ARG_LABELS)
      string(APPEND program _threads)
    endif()
    if(NOT TARGET ${program})
      velmora_add_test_program(${program})
      if(VELMORA_UNITY)
        set_target_properties(${program} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
      endif()
    endif()
  endif()
  foreach(label e2e threads)
    if(label IN_LIST ARG_LABELS)
      if(NOT TARGET velmora_${label}_tests)
        add_custom_target(velmora_${label}_tests)
      endif()
      add_dependencies(velmora_${label}_tests ${program})
    endif()
  endforeach()
  target_sources(${program} PRIVATE ${ARG_SOURCES})
  target_link_libraries(${program} PRIVATE ${ARG_LIBS})
  if(ARG_DEPENDS)
    add_dependencies(${program} ${ARG_DEPENDS})
  endif()
  target_compile_definitions(${program} PRIVATE ${ARG_DEFINITIONS})
  add_test(NAME ${name} COMMAND ${program} ${source_name})
  set(home "${CMAKE_BINARY_DIR}/test-home/${name}")
  file(MAKE_DIRECTORY "${home}/config" "${home}/data" "${home}/cache" "${home}/runtime")
  file(CHMOD "${home}/runtime" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  # Under ThreadSanitizer only accesses of instrumented code are checked: Qt is
  # not instrumented, and what it allocates in one thread and hands to another
  # (queued signals' arguments, image work of its thread pool) passes through
  # locks the sanitizer cannot see.
  set_tests_properties(${name} PROPERTIES
    TIMEOUT ${ARG_TIMEOUT}
    SKIP_RETURN_CODE 77
    LABELS "${ARG_LABELS}"
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;HOME=${home};XDG_CONFIG_HOME=${home}/config;XDG_DATA_HOME=${home}/data;XDG_CACHE_HOME=${home}/cache;XDG_RUNTIME_DIR=${home}/runtime;VELMORA_SOURCE_DIR=${CMAKE_SOURCE_DIR};ASAN_OPTIONS=detect_leaks=1:abort_on_error=1;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1;TSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/tsan.supp:ignore_noninstrumented_modules=1:halt_on_error=1:second_deadlock_stack=1:die_after_fork=0")
endfunction()

# velmora_bench(name SOURCES ... LIBS ...): a Google Benchmark program.
function(velmora_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(NOT TARGET velmora_benchmarks)
    add_custom_target(velmora_benchmarks)
  endif()
  add_dependencies(velmora_benchmarks ${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
  velmora_use_pch(${name})
  velmora_compile_moc_list_plain(${name})
endfunction()

# velmora_fuzz(name SOURCE file LIBS ... CORPUS dir): a libFuzzer target when
# VELMORA_FUZZ is on (clang), and always a replay test that runs the seed corpus
# through the same entry point in the ordinary test build. The replay entries
# of all targets share one program, fuzz_replay, each under its target's name.
function(velmora_fuzz name)
  cmake_parse_arguments(ARG "" "SOURCE;CORPUS" "LIBS" ${ARGN})
  if(VELMORA_FUZZ)
    add_executable(${name} ${ARG_SOURCE})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  else()
    if(NOT TARGET fuzz_replay)
      add_executable(fuzz_replay "${CMAKE_SOURCE_DIR}/fuzz/replay_main.cpp")
      set_target_properties(fuzz_replay PROPERTIES AUTOMOC OFF AUTOUIC OFF)
      target_include_directories(fuzz_replay PRIVATE "${CMAKE_SOURCE_DIR}")
      velmora_use_pch(fuzz_replay)
    endif()
    set(entry "${CMAKE_BINARY_DIR}/fuzz/${name}_entry.cpp")
    file(CONFIGURE OUTPUT "${entry}" @ONLY CONTENT [[
// Generated: the replay entry of @name@.
#include "fuzz/FuzzReplay.h"
#define LLVMFuzzerTestOneInput @name@_entry
#include "@ARG_SOURCE@"
#undef LLVMFuzzerTestOneInput
static const bool registered = registerFuzzReplay("@name@", @name@_entry);
]])
    target_sources(fuzz_replay PRIVATE "${entry}")
    target_link_libraries(fuzz_replay PRIVATE ${ARG_LIBS})
    add_test(NAME ${name}_replay COMMAND fuzz_replay ${name} "${ARG_CORPUS}")
    set_tests_properties(${name}_replay PROPERTIES TIMEOUT 300
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=1:abort_on_error=1;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp")
  endif()
endfunction()

# Includes every *.cmake file of a folder, so that each area keeps its own
# list of benchmarks or fuzz targets without touching a shared file.
macro(velmora_include_area_files dir)
  file(GLOB _area_files CONFIGURE_DEPENDS "${dir}/*.cmake")
  list(SORT _area_files)
  foreach(_f ${_area_files})
    include(${_f})
  endforeach()
endmacro()
