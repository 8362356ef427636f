# The saturator's editor: offscreen, then behind a real plug view on an own Xvfb.
set(editor_tests ${PROJECT_SOURCE_DIR}/tests/morvane)
morvane_test(morvane_editor_test LABEL panelkit SOURCES ${editor_tests}/editor_test.cpp
  DEPS morvane_snapshot morvane_effect)
