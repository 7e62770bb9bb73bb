# Run with cmake -P: the layering check finds a link up the layers, a link
# between two programs' libraries and a library of no layer, and passes the
# suite's own layers over links that go down or stay within a layer.
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/Layering.cmake")

function(expect_violations links expected)
  velmora_layering_violations(found LAYERS ${VELMORA_LAYERS} LINKS ${links})
  if(NOT "${found}" STREQUAL "${expected}")
    message(FATAL_ERROR "links ${links}: expected [${expected}], found [${found}]")
  endif()
endfunction()

expect_violations("velmora_session=velmora_project,velmora_shared,Qt6::Widgets" "")
expect_violations("velmora_project=velmora_wellpath;velmora_wellpath=velmora_project" "")
expect_violations("velmora_comm=velmora_shared,velmora_decoder" "velmora_comm -> velmora_decoder")
expect_violations("velmora_shared=velmora_app" "velmora_shared -> velmora_app")
expect_violations("velmora_testutil=velmora_comm,velmora_memutil" "velmora_testutil -> velmora_memutil")
expect_violations("velmora_new=velmora_shared" "velmora_new is in no layer")
message(STATUS "layering check: all cases pass")
