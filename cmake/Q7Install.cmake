# Installation like a Linux application, and the Debian package.
#
#   <prefix>/bin/LED-Q7200          -> ../lib/led-q7200/LED-Q7200 (symbolic link)
#   <prefix>/bin/q7ctl
#   <prefix>/lib/led-q7200/         the console with its Language/ folder beside it,
#                                   where it looks for its translations
#   <prefix>/share/applications/led-q7200.desktop
#   <prefix>/share/icons/hicolor/64x64/apps/led-q7200.png
#   <prefix>/lib/<arch>/wireshark/plugins/q7200.lua   the Wireshark/tshark dissector
#
# The console's configuration and projects stay where they are today: beside
# the executable when that folder is writable, else in the per-user
# configuration folder (an installed console always uses the latter).
set(Q7_PRIVATE_DIR lib/led-q7200)
if(CMAKE_LIBRARY_ARCHITECTURE)
  set(Q7_DISSECTOR_DIR lib/${CMAKE_LIBRARY_ARCHITECTURE}/wireshark/plugins)
else()
  set(Q7_DISSECTOR_DIR lib/wireshark/plugins)
endif()

if(Q7_BUILD_GUI)
  install(TARGETS LED-Q7200 RUNTIME DESTINATION ${Q7_PRIVATE_DIR})
  install(DIRECTORY ${CMAKE_BINARY_DIR}/bin/Language DESTINATION ${Q7_PRIVATE_DIR}
    FILES_MATCHING PATTERN "*.qm")
  set(link ${CMAKE_BINARY_DIR}/packaging/LED-Q7200)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/packaging)
  file(CREATE_LINK ../${Q7_PRIVATE_DIR}/LED-Q7200 ${link} SYMBOLIC)
  install(FILES ${link} DESTINATION bin)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/led-q7200.desktop DESTINATION share/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/led-q7200.png DESTINATION share/icons/hicolor/64x64/apps)
endif()
install(TARGETS q7ctl RUNTIME DESTINATION bin)
if(TARGET q7dissector)
  get_target_property(lua q7dissector Q7_LUA_FILE)
  install(FILES ${lua} DESTINATION ${Q7_DISSECTOR_DIR})
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME led-q7200)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "LED-Q7200 console team")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Console for LED-Q7200 video-wall processors")
set(CPACK_PACKAGE_DESCRIPTION "Finds LED-Q7200 video-wall processors on the local networks, reads a
processor's whole configuration and edits it live. Includes q7ctl, the same
engine on the command line, and a dissector of the protocol for Wireshark.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "LED-Q7200 console team <console@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "tshark | wireshark")
# The video preview plays through VLC's plug-ins, which no library links.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "vlc-plugin-base, vlc-plugin-video-output")
include(CPack)
