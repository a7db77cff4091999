# The console without a display says what to do and ends with status 1,
# instead of Qt's abort: with no DISPLAY at all, and with one nobody serves.
#   cmake -DCONSOLE=<LED-Q7200> -P check_no_display.cmake
# Inside a network namespace of its own where one can be made: a console
# that did start must not reach the machine's networks.
set(isolate)
execute_process(COMMAND unshare -n true RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
if(rc EQUAL 0)
  set(isolate unshare -n)
endif()
foreach(display "" ":4711")
  if(display STREQUAL "")
    set(env --unset=DISPLAY)
  elseif(EXISTS /tmp/.X11-unix/X4711)
    continue()  # somebody serves that display here
  else()
    set(env DISPLAY=${display})
  endif()
  execute_process(COMMAND ${isolate} ${CMAKE_COMMAND} -E env --unset=QT_QPA_PLATFORM --unset=WAYLAND_DISPLAY ${env}
      ${CONSOLE} --log-file ${CMAKE_CURRENT_BINARY_DIR}/no-display.log
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  if(NOT rc EQUAL 1 OR NOT err MATCHES "No display: set DISPLAY or use -platform offscreen")
    message(FATAL_ERROR "DISPLAY='${display}': status ${rc}, stderr '${err}'")
  endif()
endforeach()
