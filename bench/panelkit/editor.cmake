# The saturator's editor: full paints offscreen, and a host change to the
# frame on an own Xvfb through the bundle's plug view.
if(TARGET morvane_test_x11 AND TARGET morvane_test_host)
  morvane_bench(editor_bench SOURCES editor_bench.cpp
    DEPS morvane_effect morvane_test_host morvane_test_x11)
  target_include_directories(editor_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  if(TARGET morvane_module)
    add_dependencies(editor_bench morvane_module)
  endif()
endif()
