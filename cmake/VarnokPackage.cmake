# Installing and the Debian package.
#   cmake --install build --prefix ~/.local      the game for one user
#   ./package.sh                                 build-package/varnok_<version>_<arch>.deb
# The program folder goes to lib/varnok with a `varnok` launcher in bin (in
# games for the package, as Debian has it), the menu entry, its icons, the
# AppStream metainfo and the manual page beside. The fonts are not copied: the
# program folder's fonts/ links to Debian's.

set(VARNOK_APP_ID "example.varnok_farm.Varnok" CACHE STRING "Desktop and AppStream id (reverse domain name)")
set(VARNOK_MAINTAINER "The Varnok developers <developers@varnok-farm.example>" CACHE STRING "Package maintainer")
string(REGEX REPLACE ".*<(.*)>.*" "\\1" VARNOK_MAINTAINER_EMAIL "${VARNOK_MAINTAINER}")
set(VARNOK_INSTALL_BINDIR bin CACHE STRING "Where the varnok launcher goes, under the prefix")
set(_pkg ${CMAKE_BINARY_DIR}/packaging)

# The programs as targets, so that an install with --strip and the package strip them.
set(_programs varnok varnok-ini varnok-replay varnok-editor varnok-campaign)
install(TARGETS ${_programs} RUNTIME DESTINATION lib/varnok)
install(TARGETS varnok_audio_module LIBRARY DESTINATION lib/varnok)
list(JOIN _programs "|" _names)
string(APPEND _names "|libvarnok-audio[.]so")
# The folder's own name matches too: the patterns start at the folder.
string(REGEX REPLACE "([.+*?()|$])" "[\\1]" _folder "${VARNOK_PROGRAM_DIR}")
install(DIRECTORY ${VARNOK_PROGRAM_DIR}/ DESTINATION lib/varnok USE_SOURCE_PERMISSIONS
        REGEX "^${_folder}/fonts$" EXCLUDE
        REGEX "^${_folder}/(${_names})$" EXCLUDE)
foreach(f ${VARNOK_FONT_FILES})
  get_filename_component(n ${f} NAME)
  # Relative when the font lies under the same prefix (a package into /usr).
  install(CODE "
    set(_at \"\${CMAKE_INSTALL_PREFIX}/lib/varnok/fonts\")
    set(_to \"${f}\")
    string(FIND \"${f}\" \"\${CMAKE_INSTALL_PREFIX}/\" _under)
    if(_under EQUAL 0)
      file(RELATIVE_PATH _to \"\${_at}\" \"${f}\")
    endif()
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${_at}\")
    file(CREATE_LINK \"\${_to}\" \"\$ENV{DESTDIR}\${_at}/${n}\" SYMBOLIC)
    message(STATUS \"Link: \$ENV{DESTDIR}\${_at}/${n} -> \${_to}\")")
endforeach()

install(PROGRAMS ${PROJECT_SOURCE_DIR}/assets/desktop/varnok.sh DESTINATION ${VARNOK_INSTALL_BINDIR} RENAME varnok)
install(FILES ${PROJECT_SOURCE_DIR}/assets/desktop/varnok.desktop DESTINATION share/applications
        RENAME ${VARNOK_APP_ID}.desktop)
foreach(size 48 128 256)
  install(FILES ${VARNOK_ICON_DIR}/varnok-${size}.png DESTINATION share/icons/hicolor/${size}x${size}/apps
          RENAME varnok.png)
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/packaging/varnok.metainfo.xml.in ${_pkg}/${VARNOK_APP_ID}.metainfo.xml @ONLY)
install(FILES ${_pkg}/${VARNOK_APP_ID}.metainfo.xml DESTINATION share/metainfo)

# The manual pages (one for each program) and the package's documents,
# compressed as Debian wants them.
set(_pages varnok varnok-ini varnok-replay varnok-editor varnok-campaign)
set(_docs ${_pkg}/changelog)
set(_zipped ${_pkg}/changelog.gz)
foreach(page ${_pages})
  configure_file(${PROJECT_SOURCE_DIR}/packaging/${page}.6 ${_pkg}/${page}.6 @ONLY)
  list(APPEND _docs ${_pkg}/${page}.6)
  list(APPEND _zipped ${_pkg}/${page}.6.gz)
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog ${_pkg}/changelog @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright ${_pkg}/copyright @ONLY)
find_program(GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${_zipped}
  COMMAND ${GZIP} -9nkf ${_docs}
  DEPENDS ${_docs}
  VERBATIM)
add_custom_target(varnok_docs ALL DEPENDS ${_zipped})
list(REMOVE_ITEM _zipped ${_pkg}/changelog.gz)
install(FILES ${_zipped} DESTINATION share/man/man6)
install(FILES ${_pkg}/changelog.gz ${_pkg}/copyright DESTINATION share/doc/varnok)

# The package: its dependencies are the shared libraries the programs link
# (found by dpkg-shlibdeps), the soundfont and the fonts' own packages.
set(_fontpkgs)
foreach(f ${VARNOK_FONT_FILES})
  execute_process(COMMAND dpkg-query -S ${f} OUTPUT_VARIABLE _owner RESULT_VARIABLE _rc ERROR_QUIET)
  if(_rc EQUAL 0)
    string(REGEX REPLACE ":.*" "" _owner "${_owner}")
    list(APPEND _fontpkgs ${_owner})
  endif()
endforeach()
list(REMOVE_DUPLICATES _fontpkgs)
set(VARNOK_DEB_SOUNDFONT "timgm6mb-soundfont | fluid-soundfont-gm" CACHE STRING "The soundfont package the game depends on")
list(JOIN _fontpkgs ", " _fontdeps)

set(CPACK_PACKAGE_NAME varnok)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${VARNOK_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "farm defence arcade game with a level editor")
set(CPACK_PACKAGE_DESCRIPTION "Wolves and worse walk the fields: shoot the raiders with the left mouse
button and save the farm animals with the right one. Some raiders hide and
show themselves on timers and hurt you each time they hide. The built-in
level editor places sprites, background objects and coloured areas and
saves level files that the game plays.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://${VARNOK_WEB_ADDRESS}/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${VARNOK_DEB_SOUNDFONT}, ${_fontdeps}")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
