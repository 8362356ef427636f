# vrender_test(NAME SOURCES ... [DEPS ...])
# A renderer test registered twice: as is, and with the generic pixel
# kernels forced (NAME_generic), so every picture is checked on both paths.
function(vrender_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  morvane_test(${name} LABEL vrender SOURCES ${ARG_SOURCES}
    DEPS morvane_vrender vrender_test_support vrender_force_generic ${ARG_DEPS})
  add_test(NAME ${name}_generic COMMAND ${name})
  set_tests_properties(${name}_generic PROPERTIES LABELS vrender TIMEOUT 300
    ENVIRONMENT "MORVANE_BUILD_DIR=${PROJECT_BINARY_DIR};MORVANE_SOURCE_DIR=${PROJECT_SOURCE_DIR};MORVANE_VRENDER_GENERIC=1")
endfunction()
