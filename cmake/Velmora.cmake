# Build helpers shared by every folder.

# One precompiled header for Qt and the standard library, reused by all targets
# so that it is compiled once per configuration.
function(velmora_add_pch_target)
  file(WRITE "${CMAKE_BINARY_DIR}/velmora_pch.cpp" "// holds the precompiled header only\n")
  add_library(velmora_pch STATIC "${CMAKE_BINARY_DIR}/velmora_pch.cpp")
  set_target_properties(velmora_pch PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  target_link_libraries(velmora_pch PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets fmt::fmt)
  target_precompile_headers(velmora_pch PRIVATE
    <QtCore/QtCore> <QtGui/QtGui> <QtWidgets/QtWidgets>
    <algorithm> <array> <atomic> <cmath> <cstdint> <functional> <map> <memory>
    <mutex> <optional> <span> <string> <string_view> <vector>
    <fmt/format.h>)
endfunction()

function(velmora_use_pch target)
  target_precompile_headers(${target} REUSE_FROM velmora_pch)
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

# velmora_test(name SOURCES ... LIBS ... [LABELS ...] [TIMEOUT s]):
# a QtTest executable run by CTest headless, with its own HOME and XDG folders
# so that it never reads or writes a user's settings and runs in parallel.
function(velmora_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  # QT_WIDGETS_LIB is defined for every target, so QtTest's headers pull in
  # QApplication and QWidget: every test links Widgets.
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} velmora_test_support Qt6::Test Qt6::Widgets)
  velmora_use_pch(${name})
  add_test(NAME ${name} COMMAND ${name})
  set(home "${CMAKE_BINARY_DIR}/test-home/${name}")
  file(MAKE_DIRECTORY "${home}/config" "${home}/data" "${home}/cache" "${home}/runtime")
  file(CHMOD "${home}/runtime" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  # End-to-end tests run in the Release tree too (label e2e): faults that only
  # show optimised must not pass unseen.
  if(name MATCHES "_e2e$")
    list(APPEND ARG_LABELS e2e)
  endif()
  # Under ThreadSanitizer only accesses of instrumented code are checked: Qt is
  # not instrumented, and what it allocates in one thread and hands to another
  # (queued signals' arguments, image work of its thread pool) passes through
  # locks the sanitizer cannot see.
  set_tests_properties(${name} PROPERTIES
    TIMEOUT ${ARG_TIMEOUT}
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
endfunction()

# velmora_fuzz(name SOURCE file LIBS ... CORPUS dir): a libFuzzer target when
# VELMORA_FUZZ is on (clang), and always a replay test that runs the seed corpus
# through the same entry point in the ordinary test build.
function(velmora_fuzz name)
  cmake_parse_arguments(ARG "" "SOURCE;CORPUS" "LIBS" ${ARGN})
  if(VELMORA_FUZZ)
    add_executable(${name} ${ARG_SOURCE})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  else()
    add_executable(${name}_replay ${ARG_SOURCE} "${CMAKE_SOURCE_DIR}/fuzz/replay_main.cpp")
    target_link_libraries(${name}_replay PRIVATE ${ARG_LIBS})
    velmora_use_pch(${name}_replay)
    add_test(NAME ${name}_replay COMMAND ${name}_replay "${ARG_CORPUS}")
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
