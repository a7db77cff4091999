# q7_add_test(NAME name SOURCES a.cpp b.cpp [LIBS libs...] [GUI] [LABELS labels...]
#             [TIMEOUT seconds])
# One Qt Test executable registered with CTest. GUI tests run offscreen.
function(q7_add_test)
  cmake_parse_arguments(T "GUI" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  # Core-only builds (the sanitizer and fuzz builds) leave the widget tests out.
  if(NOT Q7_BUILD_GUI AND (T_GUI OR "q7gui" IN_LIST T_LIBS))
    return()
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE Qt5::Test ${T_LIBS})
  target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests/common)
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  set(env "QT_QPA_PLATFORM=offscreen")
  list(APPEND env "Q7_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  list(APPEND env "Q7_BIN_DIR=${CMAKE_BINARY_DIR}/bin")
  # The console keeps its settings in the per-user configuration folder: a
  # test that forgets to choose one of its own still never touches the
  # user's.
  list(APPEND env "XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-home/${T_NAME}")
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${T_TIMEOUT})
  if(T_LABELS)
    set_tests_properties(${T_NAME} PROPERTIES LABELS "${T_LABELS}")
  endif()
endfunction()
