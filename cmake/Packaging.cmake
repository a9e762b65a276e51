# SPDX-License-Identifier: GPL-3.0-or-later
# What `cmake --install` puts where, and the Debian package CPack builds
# from it. In bin/ every program carries the kasapro- prefix, so nothing
# clashes in /usr/bin; the build and a program folder keep the short names.
# The register simulator, which only the till starts, goes to lib/kasapro
# (not on the PATH); the till finds it there from its own folder.
include(GNUInstallDirs)

set(KASAPRO_HELPER_DIR lib/kasapro)
file(RELATIVE_PATH kasapro_helper_from_bin ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${KASAPRO_HELPER_DIR})
set_source_files_properties(${PROJECT_SOURCE_DIR}/src/shell/programs.cpp DIRECTORY ${PROJECT_SOURCE_DIR}/src
  PROPERTIES COMPILE_DEFINITIONS KASAPRO_HELPER_DIR_FROM_BIN="${kasapro_helper_from_bin}")

set(KASAPRO_DIST ${PROJECT_SOURCE_DIR}/dist)
set(KASAPRO_APP_ID tr.kasapro.Kasapro)

install(TARGETS kasapro RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(TARGETS kasakopru RUNTIME DESTINATION ${KASAPRO_HELPER_DIR})

# install(TARGETS) cannot rename; these go in as programs under their
# installed names and are stripped the way install(TARGETS) would strip them.
set(kasapro_renamed kur kasadefteri)
if(TARGET kasapro-tasarim)
  # The layout designer already carries its installed name.
  install(TARGETS kasapro-tasarim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
foreach(tool IN LISTS kasapro_renamed)
  install(PROGRAMS $<TARGET_FILE:${tool}> DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME kasapro-${tool})
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_STRIP}\" \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/kasapro-${tool}\")
    endif()")
endforeach()

# The demo stores, the default invoice layouts and the sounds, as kur writes
# them (it writes them from its own code, installed or not): a shop can copy
# one of them back into its program folder by hand.
set(kasapro_sample ${CMAKE_BINARY_DIR}/share/kasapro-sample)
add_custom_command(OUTPUT ${kasapro_sample}/data.dbs
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${kasapro_sample}
  COMMAND kur ${kasapro_sample} > /dev/null
  DEPENDS kur kasapro kasakopru kasadefteri
  COMMENT "Laying out the sample program folder for share/kasapro")
add_custom_target(kasapro_sample_folder ALL DEPENDS ${kasapro_sample}/data.dbs)
install(FILES ${kasapro_sample}/URUN.dbs ${kasapro_sample}/cari.dbs
  DESTINATION ${CMAKE_INSTALL_DATADIR}/kasapro/demo)
install(FILES ${kasapro_sample}/sndon.sun ${kasapro_sample}/sndoff.sun
  DESTINATION ${CMAKE_INSTALL_DATADIR}/kasapro)
install(DIRECTORY ${kasapro_sample}/Tsrm DESTINATION ${CMAKE_INSTALL_DATADIR}/kasapro)

# Launcher, icon, AppStream data.
install(FILES ${KASAPRO_DIST}/${KASAPRO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${KASAPRO_DIST}/kasapro.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
configure_file(${KASAPRO_DIST}/${KASAPRO_APP_ID}.metainfo.xml
  ${CMAKE_BINARY_DIR}/dist/${KASAPRO_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/dist/${KASAPRO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Manual pages, compressed the way Debian wants them (gzip -9n: no name, no time).
find_program(GZIP_PROGRAM gzip REQUIRED)
set(kasapro_manuals kasapro kasapro-kur kasapro-kasadefteri)
if(TARGET kasapro-tasarim)
  list(APPEND kasapro_manuals kasapro-tasarim)
endif()
set(kasapro_manual_files)
foreach(page IN LISTS kasapro_manuals)
  set(roff ${CMAKE_BINARY_DIR}/dist/man/${page}.1)
  configure_file(${KASAPRO_DIST}/man/${page}.1 ${roff} @ONLY)
  add_custom_command(OUTPUT ${roff}.gz
    COMMAND ${GZIP_PROGRAM} -9n -c ${roff} > ${roff}.gz
    DEPENDS ${roff} ${KASAPRO_DIST}/man/${page}.1)
  list(APPEND kasapro_manual_files ${roff}.gz)
endforeach()
add_custom_target(kasapro_manuals ALL DEPENDS ${kasapro_manual_files})
install(FILES ${kasapro_manual_files} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# Debian's package documents. The package is native (no Debian revision), so
# its changelog is changelog.gz.
configure_file(${KASAPRO_DIST}/debian/changelog ${CMAKE_BINARY_DIR}/dist/debian/changelog @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/dist/debian/changelog.gz
  COMMAND ${GZIP_PROGRAM} -9n -c ${CMAKE_BINARY_DIR}/dist/debian/changelog
          > ${CMAKE_BINARY_DIR}/dist/debian/changelog.gz
  DEPENDS ${CMAKE_BINARY_DIR}/dist/debian/changelog)
add_custom_target(kasapro_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/dist/debian/changelog.gz)
install(FILES ${KASAPRO_DIST}/debian/copyright ${CMAKE_BINARY_DIR}/dist/debian/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

# cpack -G DEB in the build folder.
set(CPACK_PACKAGE_NAME kasapro)
set(CPACK_PACKAGE_VENDOR "KASAPRO")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "KASAPRO <destek@kasapro.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "till program for retail shops")
set(CPACK_PACKAGE_DESCRIPTION
  "The cashier scans barcodes, the program rings the products up with\nVAT-inclusive totals, takes cash and card, and records every finished\nsale in the day's movement file for the accounting side. kasapro-kur\nlays out a program folder with a demo shop.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Found by no linker: the ODBC drivers and Qt's ODBC driver the host
# connection and the demo host load, the SVG icon engine, the receipt font,
# and odbcinst for the maintainer scripts.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libqt6sql6-odbc, tdsodbc, libsqliteodbc, odbcinst, libqt6svg6, fonts-dejavu-core, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${KASAPRO_DIST}/debian/postinst ${KASAPRO_DIST}/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_GENERATOR DEB)
include(CPack)
