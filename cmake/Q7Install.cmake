# Installation like a Linux application, and the Debian packages.
#
# led-q7200 (install component "console"):
#   <prefix>/bin/LED-Q7200          -> ../lib/led-q7200/LED-Q7200 (symbolic link)
#   <prefix>/bin/q7ctl
#   <prefix>/lib/led-q7200/         the console with its Language/ folder beside it,
#                                   where it looks for its translations
#   <prefix>/share/applications/led-q7200.desktop
#   <prefix>/share/icons/hicolor/64x64/apps/led-q7200.png
#   <prefix>/lib/<arch>/wireshark/plugins/q7200.lua   the Wireshark/tshark dissector
#   <prefix>/share/man/man1/LED-Q7200.1.gz, q7ctl.1.gz
# led-q7200-tools (component "tools"): q7sim and q7rtsp with their manual
#   pages, to rehearse scripts and training without a processor.
# Both: /usr/share/doc/<package>/copyright and changelog.Debian.gz. The
# debug symbols go to led-q7200-dbgsym and led-q7200-tools-dbgsym (.ddeb);
# the installed programs are stripped.
#
# The manual pages are made from the programs' own --help texts
# (tools/manpage), so the two never disagree.
#
# The console keeps its settings in the per-user configuration folder; it
# never writes into its installation.
#
#   cmake --build build/ci && (cd build/ci && cpack)     -> build/ci/packages/*.deb
set(Q7_PRIVATE_DIR lib/led-q7200)
if(CMAKE_LIBRARY_ARCHITECTURE)
  set(Q7_DISSECTOR_DIR lib/${CMAKE_LIBRARY_ARCHITECTURE}/wireshark/plugins)
else()
  set(Q7_DISSECTOR_DIR lib/wireshark/plugins)
endif()
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME console)

set(Q7_SOURCE_PACKAGE led-q7200)
set(Q7_PACKAGE_VERSION ${PROJECT_VERSION}-${Q7_PACKAGE_RELEASE})
set(Q7_DOC_BUILD_DIR ${CMAKE_BINARY_DIR}/packaging/doc)

if(Q7_BUILD_GUI)
  install(TARGETS LED-Q7200 RUNTIME DESTINATION ${Q7_PRIVATE_DIR} COMPONENT console)
  install(DIRECTORY ${CMAKE_BINARY_DIR}/bin/Language DESTINATION ${Q7_PRIVATE_DIR} COMPONENT console
    FILES_MATCHING PATTERN "*.qm")
  set(link ${CMAKE_BINARY_DIR}/packaging/LED-Q7200)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/packaging)
  file(CREATE_LINK ../${Q7_PRIVATE_DIR}/LED-Q7200 ${link} SYMBOLIC)
  install(FILES ${link} DESTINATION bin COMPONENT console)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/led-q7200.desktop DESTINATION share/applications
    COMPONENT console)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/led-q7200.png DESTINATION share/icons/hicolor/64x64/apps
    COMPONENT console)
  install(TARGETS q7sim q7rtsp RUNTIME DESTINATION bin COMPONENT tools)
endif()
install(TARGETS q7ctl RUNTIME DESTINATION bin COMPONENT console)
if(TARGET q7dissector)
  get_target_property(lua q7dissector Q7_LUA_FILE)
  install(FILES ${lua} DESTINATION ${Q7_DISSECTOR_DIR} COMPONENT console)
endif()

# ---- Manual pages and the packages' documents ------------------------------------
# Only for release builds of the whole console: a sanitizer build's programs
# may not end cleanly when run for their help.
if(Q7_BUILD_GUI AND NOT Q7_SANITIZE)
  set(man_dir ${CMAKE_BINARY_DIR}/packaging/man)
  file(MAKE_DIRECTORY ${man_dir})
  set(man_pages)
  # q7_man_page(NAME TARGET SUMMARY [COMMANDS])
  function(q7_man_page name target summary)
    set(extra)
    if(ARGN)
      set(extra --commands)
    endif()
    add_custom_command(OUTPUT ${man_dir}/${name}.1.gz
      COMMAND q7manpage --out ${man_dir}/${name}.1 --name ${name} --section 1 --summary ${summary}
        --version ${PROJECT_VERSION} ${extra} -- $<TARGET_FILE:${target}>
      COMMAND gzip -9nf ${man_dir}/${name}.1
      DEPENDS q7manpage ${target}
      COMMENT "Manual page ${name}(1) from its --help"
      VERBATIM)
    set(man_pages ${man_pages} ${man_dir}/${name}.1.gz PARENT_SCOPE)
  endfunction()
  q7_man_page(LED-Q7200 LED-Q7200 "console for LED-Q7200 video-wall processors")
  q7_man_page(q7ctl q7ctl "drive LED-Q7200 video-wall processors from scripts" COMMANDS)
  q7_man_page(q7sim q7sim "simulated LED-Q7200 processor for rehearsals and tests")
  q7_man_page(q7rtsp q7rtsp "test streams of the LED-Q7200 Ethernet-output board")

  # copyright and changelog.Debian.gz, the same text for both packages.
  file(MAKE_DIRECTORY ${Q7_DOC_BUILD_DIR})
  configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/copyright.in ${Q7_DOC_BUILD_DIR}/copyright @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/changelog.in ${Q7_DOC_BUILD_DIR}/changelog.Debian @ONLY)
  add_custom_command(OUTPUT ${Q7_DOC_BUILD_DIR}/changelog.Debian.gz
    COMMAND gzip -9nkf ${Q7_DOC_BUILD_DIR}/changelog.Debian
    DEPENDS ${Q7_DOC_BUILD_DIR}/changelog.Debian
    VERBATIM)
  add_custom_target(q7packagedocs ALL DEPENDS ${man_pages} ${Q7_DOC_BUILD_DIR}/changelog.Debian.gz)

  install(FILES ${man_dir}/LED-Q7200.1.gz ${man_dir}/q7ctl.1.gz DESTINATION share/man/man1 COMPONENT console)
  install(FILES ${man_dir}/q7sim.1.gz ${man_dir}/q7rtsp.1.gz DESTINATION share/man/man1 COMPONENT tools)
  foreach(package_component console:led-q7200 tools:led-q7200-tools)
    string(REPLACE ":" ";" pc ${package_component})
    list(GET pc 0 component)
    list(GET pc 1 package)
    install(FILES ${Q7_DOC_BUILD_DIR}/copyright ${Q7_DOC_BUILD_DIR}/changelog.Debian.gz
      DESTINATION share/doc/${package} COMPONENT ${component})
  endforeach()
endif()

# ---- CPack: the Debian packages ---------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${Q7_SOURCE_PACKAGE})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "LED-Q7200 console developers")
set(CPACK_PACKAGE_CONTACT "${Q7_MAINTAINER}")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL console tools)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${Q7_PACKAGE_RELEASE})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${Q7_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SOURCE ${Q7_SOURCE_PACKAGE})
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Stripped programs; their debug symbols in led-q7200(-tools)-dbgsym.
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)

set(CPACK_DEBIAN_CONSOLE_PACKAGE_NAME led-q7200)
set(CPACK_COMPONENT_CONSOLE_DESCRIPTION "console for LED-Q7200 video-wall processors
The desktop console of the LED-Q7200 video-wall processor: it finds
processors on the local networks, reads a processor's whole configuration
and edits it live (layouts, layers, inputs, outputs, picture, presets,
schedules, logo), previews the output of the Ethernet-output board and
works with the USB control keyboard.
.
Includes q7ctl, the same engine on the command line for scripts and
show-control systems, and a Wireshark dissector of the protocol.")
# The console loads GStreamer's libraries when the preview first starts (it is
# not linked with them), so the packages that hold them are named here.
set(CPACK_DEBIAN_CONSOLE_PACKAGE_DEPENDS "libgstreamer1.0-0, libgstreamer-plugins-base1.0-0, libglib2.0-0")
# The preview plays the board's RTSP stream through GStreamer plug-ins that no
# library links: exactly the packages of the elements it creates (a test
# compares this list with the preview's pipeline).
set(CPACK_DEBIAN_CONSOLE_PACKAGE_RECOMMENDS
  "gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, gstreamer1.0-plugins-bad, gstreamer1.0-libav")
set(CPACK_DEBIAN_CONSOLE_PACKAGE_SUGGESTS "tshark | wireshark")

set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME led-q7200-tools)
set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION net)
set(CPACK_COMPONENT_TOOLS_DESCRIPTION "simulated LED-Q7200 processor and board streams
q7sim plays an LED-Q7200 video-wall processor on the network (its
configuration, answers, faults and an Ethernet-output board), and q7rtsp
serves the board's two RTSP test streams: to rehearse q7ctl scripts,
show-control set-ups and operator training without a processor. Run them
on a private network or in a network namespace.")
# q7rtsp encodes its test picture with these elements.
set(CPACK_DEBIAN_TOOLS_PACKAGE_DEPENDS
  "gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, gstreamer1.0-plugins-ugly")
include(CPack)
