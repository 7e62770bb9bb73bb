# The layers of the suite's libraries, from the ground up. A library may link
# libraries of its own layer or of a lower one, never of a higher one, so that
# the folders read from the ground up. Libraries of a layer marked "apart"
# (the programs' own libraries) may not link each other either.
#
# The tools' classes and variable catalogue (velmora_downhole) sit below the
# project file, whose column descriptors take their units and decimals from
# the catalogue; what of the tools needs the project file is in downhole/well.
set(VELMORA_LAYERS
  "base: velmora_shared"
  "ground: velmora_geomag velmora_plot2d velmora_tabulix velmora_res_calc_api"
  "comm: velmora_comm velmora_comm_charts"
  "tools: velmora_downhole"
  "project: velmora_project velmora_wellpath velmora_project_gui velmora_wellpath_gui"
  "decoder: velmora_decoder velmora_decoder_gui"
  "well tools: velmora_downhole_well"
  "session: velmora_session"
  "logs: velmora_logs"
  "apart programs: velmora_app velmora_testutil velmora_memutil velmora_boxserver velmora_firmware")

# velmora_layering_violations(out LAYERS <layer lines> LINKS <lib=dep,dep;...>):
# the list of "lib -> dep" links that break the layering, and of velmora_*
# libraries that no layer names.
function(velmora_layering_violations out)
  cmake_parse_arguments(ARG "" "" "LAYERS;LINKS" ${ARGN})
  set(index 0)
  foreach(line IN LISTS ARG_LAYERS)
    string(REGEX MATCH "^([^:]*):(.*)$" _ "${line}")
    set(name "${CMAKE_MATCH_1}")
    separate_arguments(libs UNIX_COMMAND "${CMAKE_MATCH_2}")
    set(apart FALSE)
    if(name MATCHES "^apart ")
      set(apart TRUE)
    endif()
    foreach(lib IN LISTS libs)
      set(layer_of_${lib} ${index})
      set(apart_${lib} ${apart})
    endforeach()
    math(EXPR index "${index} + 1")
  endforeach()
  set(found "")
  foreach(entry IN LISTS ARG_LINKS)
    string(REGEX MATCH "^([^=]*)=(.*)$" _ "${entry}")
    set(lib "${CMAKE_MATCH_1}")
    string(REPLACE "," ";" deps "${CMAKE_MATCH_2}")
    if(NOT DEFINED layer_of_${lib})
      list(APPEND found "${lib} is in no layer")
      continue()
    endif()
    foreach(dep IN LISTS deps)
      if(NOT dep MATCHES "^velmora_" OR dep STREQUAL lib)
        continue()
      endif()
      if(NOT DEFINED layer_of_${dep})
        list(APPEND found "${dep} is in no layer")
      elseif(layer_of_${dep} GREATER layer_of_${lib}
             OR (apart_${lib} AND layer_of_${dep} EQUAL layer_of_${lib}))
        list(APPEND found "${lib} -> ${dep}")
      endif()
    endforeach()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# velmora_link_items(out <link items>): the items with generator expressions
# opened up, every word inside one counting as an item, so that
# $<LINK_ONLY:x>, $<BUILD_INTERFACE:x> or $<$<CONFIG:Debug>:x> is seen as x.
function(velmora_link_items out)
  set(items "")
  foreach(item IN LISTS ARGN)
    if(item MATCHES "\\$<")
      # Namespaced names (Qt6::Core) stay whole.
      string(REPLACE "::" "\n" item "${item}")
      string(REGEX REPLACE "[$<>:,]" ";" item "${item}")
      string(REPLACE "\n" "::" item "${item}")
    endif()
    list(APPEND items ${item})
  endforeach()
  list(REMOVE_ITEM items "")
  set(${out} "${items}" PARENT_SCOPE)
endfunction()

# velmora_linked_libraries(target out): the velmora_* libraries the target
# links, privately or in its interface, directly or through targets of other
# names (an alias, an interface library, a library's own resources, any
# helper) that carry the link on.
function(velmora_linked_libraries target out)
  get_property(libraries DIRECTORY "${CMAKE_SOURCE_DIR}" PROPERTY VELMORA_LIBRARIES)
  set(found "")
  set(seen ${target})
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue current)
    set(links "")
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(value ${current} ${property})
      if(value)
        list(APPEND links ${value})
      endif()
    endforeach()
    velmora_link_items(links ${links})
    foreach(item IN LISTS links)
      if(TARGET ${item})
        get_target_property(aliased ${item} ALIASED_TARGET)
        if(aliased)
          set(item ${aliased})
        endif()
      endif()
      if(item IN_LIST seen)
        continue()
      endif()
      list(APPEND seen ${item})
      if(item IN_LIST libraries OR (item MATCHES "^velmora_" AND NOT TARGET ${item}))
        list(APPEND found ${item})
      elseif(TARGET ${item})
        list(APPEND queue ${item})
      endif()
    endforeach()
  endwhile()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# Fails the configuration when a library of the build breaks the layering.
function(velmora_check_layering)
  get_property(targets DIRECTORY "${CMAKE_SOURCE_DIR}" PROPERTY VELMORA_LIBRARIES)
  set(links "")
  foreach(lib IN LISTS targets)
    velmora_linked_libraries(${lib} deps)
    string(REPLACE ";" "," deps "${deps}")
    list(APPEND links "${lib}=${deps}")
  endforeach()
  velmora_layering_violations(found LAYERS ${VELMORA_LAYERS} LINKS ${links})
  if(found)
    list(JOIN found "\n  " text)
    message(FATAL_ERROR "Libraries that link a higher layer (cmake/Layering.cmake):\n  ${text}")
  endif()
endfunction()
