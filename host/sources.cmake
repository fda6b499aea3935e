# The host's own sources, the same for the Windows program and for this desktop's; only the OS
# layer under os/ differs.
set(NORVEX_HOST_SOURCES
  engine_window.cpp engine_window.h
  native_plugins.cpp native_plugins.h
  project_record.cpp project_record.h
  startup.cpp startup.h
  utils.cpp utils.h
  win32_window.cpp win32_window.h
  os/os.h)
list(TRANSFORM NORVEX_HOST_SOURCES PREPEND "${CMAKE_CURRENT_LIST_DIR}/")
