# Installs the build into a fresh prefix and checks the installed tree:
#   cmake -DBUILD=<build dir> -DPREFIX=<empty dir> -P check_install.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
  RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()
file(GLOB lua ${PREFIX}/lib/*/wireshark/plugins/q7200.lua ${PREFIX}/lib/wireshark/plugins/q7200.lua)
foreach(f bin/q7ctl lib/led-q7200/LED-Q7200 lib/led-q7200/Language/TSR_Q7200_English.qm
    lib/led-q7200/Language/TSR_Q7200_Chinese.qm lib/led-q7200/Language/TSR_Q7200_ChineseTrad.qm
    share/applications/led-q7200.desktop share/icons/hicolor/64x64/apps/led-q7200.png
    bin/q7sim bin/q7rtsp)
  if(NOT EXISTS ${PREFIX}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
if(NOT lua)
  message(FATAL_ERROR "the dissector was not installed")
endif()
# The console is started through a link, and finds Language/ beside its real file.
file(READ_SYMLINK ${PREFIX}/bin/LED-Q7200 target)
if(NOT target STREQUAL "../lib/led-q7200/LED-Q7200")
  message(FATAL_ERROR "bin/LED-Q7200 links to '${target}'")
endif()
file(READ ${PREFIX}/share/applications/led-q7200.desktop desktop)
foreach(line "Exec=LED-Q7200" "Icon=led-q7200" "Type=Application")
  string(FIND "${desktop}" "${line}" at)
  if(at LESS 0)
    message(FATAL_ERROR "desktop file lacks ${line}")
  endif()
endforeach()
# The manual pages and the documents of both packages, where this build
# makes them (not in sanitizer builds).
if(EXISTS ${BUILD}/packaging/man/q7ctl.1.gz)
  foreach(f share/man/man1/LED-Q7200.1.gz share/man/man1/q7ctl.1.gz share/man/man1/q7sim.1.gz
      share/man/man1/q7rtsp.1.gz share/doc/led-q7200/copyright share/doc/led-q7200/changelog.Debian.gz
      share/doc/led-q7200-tools/copyright share/doc/led-q7200-tools/changelog.Debian.gz)
    if(NOT EXISTS ${PREFIX}/${f})
      message(FATAL_ERROR "not installed: ${f}")
    endif()
  endforeach()
endif()
# Nothing that the console writes at run time is installed beside it.
file(GLOB beside ${PREFIX}/lib/led-q7200/*.xml)
if(beside)
  message(FATAL_ERROR "installed beside the console: ${beside}")
endif()
foreach(program bin/LED-Q7200 bin/q7ctl bin/q7rtsp)
  execute_process(COMMAND ${PREFIX}/${program} --version RESULT_VARIABLE rc OUTPUT_VARIABLE out)
  if(NOT rc EQUAL 0 OR NOT out MATCHES "[0-9]+\\.[0-9]+")
    message(FATAL_ERROR "${program} --version: ${rc} '${out}'")
  endif()
endforeach()
file(REMOVE_RECURSE ${PREFIX})
