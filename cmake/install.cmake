# What `cmake --install` puts where, and the Debian package made of it
# (`cpack -G DEB` in the build directory).

install(TARGETS moxedit moxsolo moxtool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${MOX_DEFAULT_PALETTES} DESTINATION ${CMAKE_INSTALL_DATADIR}/mox)

# The launcher of the desktop entries finds the library from where it lies
# itself, so that it works wherever the installation ends up.
file(RELATIVE_PATH MOX_LAUNCH_LIBRARY ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/mox/palettes.dat)
configure_file(${CMAKE_SOURCE_DIR}/desktop/mox-launch.in ${CMAKE_BINARY_DIR}/mox-launch @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/mox-launch DESTINATION ${CMAKE_INSTALL_BINDIR})

file(GLOB MOX_MAN_PAGES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/man/*.1)
install(FILES ${MOX_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

foreach(editor moxedit moxsolo)
  install(FILES desktop/${editor}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES desktop/${editor}.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  install(FILES desktop/${editor}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME mox)
set(CPACK_PACKAGE_VENDOR "The Mox tile editor authors")
set(CPACK_PACKAGE_CONTACT "The Mox tile editor authors <mox-editor@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for small seamless colour tiles")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Mox paints 40x40 tiles in 256 palette colours, made to repeat side by side as patterns. "
       "moxedit works on nine tiles at once and imports them from GIF pictures; moxsolo shows "
       "its one tile repeated three by three.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
# The library packages that the programs link, found by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
