# Run with cmake -P -DWORK=<folder> -DGENERATOR=<generator>: configures small
# projects whose velmora_comm links the higher velmora_decoder in the ways a
# list of direct private links does not show, and expects each to stop the
# configuration; the same links pointing down configure.
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/Layering.cmake")

set(escapes
  "interface link|target_link_libraries(velmora_comm INTERFACE velmora_decoder)"
  "link-only expression|target_link_libraries(velmora_comm PRIVATE $<LINK_ONLY:velmora_decoder>)"
  "build-interface expression|target_link_libraries(velmora_comm PUBLIC $<BUILD_INTERFACE:velmora_decoder>)"
  "nested expression|target_link_libraries(velmora_comm PRIVATE $<$<CONFIG:Debug>:velmora_decoder>)"
  "through a helper target|add_library(helper INTERFACE)\ntarget_link_libraries(helper INTERFACE velmora_decoder)\ntarget_link_libraries(velmora_comm PRIVATE helper)"
  "through a helper's helper|add_library(inner INTERFACE)\ntarget_link_libraries(inner INTERFACE $<BUILD_INTERFACE:velmora_decoder>)\nadd_library(outer INTERFACE)\ntarget_link_libraries(outer INTERFACE inner)\ntarget_link_libraries(velmora_comm PRIVATE outer)"
  "through an alias|add_library(decoder::core ALIAS velmora_decoder)\ntarget_link_libraries(velmora_comm PRIVATE decoder::core)")

# configure(<case name> <links> <result var> <output var>)
function(configure name links result output)
  string(MAKE_C_IDENTIFIER "${name}" folder)
  set(source "${WORK}/${folder}")
  file(REMOVE_RECURSE "${source}")
  file(WRITE "${source}/empty.c" "")
  string(REPLACE "\\n" "\n" links "${links}")
  file(WRITE "${source}/CMakeLists.txt" "cmake_minimum_required(VERSION 3.25)
project(layering_case LANGUAGES C)
include(\"${CMAKE_CURRENT_LIST_DIR}/../../cmake/Layering.cmake\")
add_library(velmora_comm STATIC empty.c)
add_library(velmora_decoder STATIC empty.c)
set_property(DIRECTORY PROPERTY VELMORA_LIBRARIES velmora_comm velmora_decoder)
${links}
velmora_check_layering()
")
  execute_process(COMMAND "${CMAKE_COMMAND}" -S "${source}" -B "${source}/build" -G "${GENERATOR}"
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${result} "${code}" PARENT_SCOPE)
  set(${output} "${out}${err}" PARENT_SCOPE)
endfunction()

foreach(row IN LISTS escapes)
  string(REGEX MATCH "^([^|]*)\\|(.*)$" _ "${row}")
  set(name "${CMAKE_MATCH_1}")
  set(links "${CMAKE_MATCH_2}")
  configure("${name}" "${links}" code output)
  if(code EQUAL 0 OR NOT output MATCHES "velmora_comm -> velmora_decoder")
    message(FATAL_ERROR "${name}: the configuration went on (${code}):\n${output}")
  endif()
  # The same link pointing down is allowed: all of them, in one project.
  string(REGEX REPLACE "velmora_(comm|decoder)" "@\\1@" down "${links}")
  string(REPLACE "@comm@" "velmora_decoder" down "${down}")
  string(REPLACE "@decoder@" "velmora_comm" down "${down}")
  string(APPEND downward "${down}\\n")
endforeach()
configure("pointing down" "${downward}" code output)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the same links pointing down stopped the configuration:\n${output}")
endif()
message(STATUS "layering check: every escape stops the configuration")
