# The panel builds on the editor kit (gestures, content, native events) and the
# parameter registry.
target_link_libraries(morvane_panelkit PUBLIC morvane_ui_editorkit morvane_ui_native
  morvane_framework_param)
