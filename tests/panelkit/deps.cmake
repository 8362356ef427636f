# The saturator's editor: offscreen, then behind a real plug view on an own Xvfb.
set(editor_tests ${PROJECT_SOURCE_DIR}/tests/morvane)
morvane_test(morvane_editor_test LABEL panelkit SOURCES ${editor_tests}/editor_test.cpp
  DEPS morvane_snapshot morvane_effect)
morvane_test(morvane_editor_x11_test LABEL x11
  SOURCES ${editor_tests}/editor_x11_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/host/plugframe.cpp
  DEPS morvane_test_host morvane_test_x11 morvane_common)
target_include_directories(morvane_editor_x11_test PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
if(TARGET morvane_module)
  add_dependencies(morvane_editor_x11_test morvane_module)
endif()
# The editor on small screens, a dying server and stretching hosts, each test on its own Xvfb.
morvane_test(morvane_editor_hosts_test LABEL x11
  SOURCES ${editor_tests}/editor_hosts_test.cpp ${PROJECT_SOURCE_DIR}/tests/support/host/plugframe.cpp
  DEPS morvane_test_host morvane_test_x11 morvane_common)
target_include_directories(morvane_editor_hosts_test PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
if(TARGET morvane_module)
  add_dependencies(morvane_editor_hosts_test morvane_module)
endif()
