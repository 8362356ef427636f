# Shared build settings and helper functions for every subsystem.

# Warnings and hidden visibility for everything of ours; the plug-in module
# exports its three entry points through a version script.
add_library(morvane_options INTERFACE)
target_compile_options(morvane_options INTERFACE -Wall -Wextra
  $<$<BOOL:${MORVANE_WERROR}>:-Werror>)
target_include_directories(morvane_options INTERFACE ${PROJECT_SOURCE_DIR}/src)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_C_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)

if(MORVANE_SANITIZE)
  add_compile_options(-fsanitize=${MORVANE_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${MORVANE_SANITIZE})
endif()

# Audio-path code is bit-exact: never let the compiler fuse a
# multiply and an add.
set(MORVANE_AUDIO_FLAGS -ffp-contract=off)

# morvane_library(NAME SOURCES ... [DEPS ...] [AUDIO])
# A static library of one subsystem, linked into the plug-in module.
function(morvane_library name)
  cmake_parse_arguments(ARG "AUDIO" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC morvane_options ${ARG_DEPS})
  if(ARG_AUDIO)
    target_compile_options(${name} PRIVATE ${MORVANE_AUDIO_FLAGS})
  endif()
endfunction()

# morvane_test(NAME LABEL label SOURCES ... [DEPS ...] [ENV ...] [TIMEOUT s] [NOSAN])
# One GoogleTest executable registered with CTest under a subsystem label.
# NOSAN marks tests that cannot run under sanitizers (they replace the
# allocator, for example); the sanitizer runs leave them out by label.
function(morvane_test name)
  cmake_parse_arguments(ARG "NOSAN" "LABEL;TIMEOUT" "SOURCES;DEPS;ENV" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE morvane_options ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  add_test(NAME ${name} COMMAND ${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  if(ARG_NOSAN)
    list(APPEND ARG_LABEL nosan)
  endif()
  set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABEL}" TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "MORVANE_BUILD_DIR=${PROJECT_BINARY_DIR};MORVANE_SOURCE_DIR=${PROJECT_SOURCE_DIR};${ARG_ENV}")
endfunction()
