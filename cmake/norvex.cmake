# Shared helpers of the build.

# norvex_glob_sources(<var> <dir>...): every .cpp/.h below the folders, so that adding a
# file to a feature needs no edit here.
function(norvex_glob_sources out)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
         "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h")
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# norvex_add_qt_test(<name> SOURCES ... LIBS ... [LABELS ...] [WRAPPER <script>]):
# one QtTest executable, run offscreen by ctest.
function(norvex_add_qt_test name)
  cmake_parse_arguments(T "" "WRAPPER" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} Qt6::Test)
  target_compile_options(${name} PRIVATE ${NORVEX_WARNINGS})
  if(T_WRAPPER)
    add_test(NAME ${name} COMMAND ${T_WRAPPER} $<TARGET_FILE:${name}>)
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;NORVEX_ASSETS_DIR=${NORVEX_ASSETS_DIR};QT_LOGGING_RULES=qt.qpa.*=false"
    LABELS "${T_LABELS}")
endfunction()
