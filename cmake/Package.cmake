# `cpack -G DEB` in a Release build folder makes the Debian package skaz of what Install.cmake
# installs, under /usr.
set(CPACK_PACKAGE_NAME skaz)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Skaz Developers")
set(CPACK_PACKAGE_CONTACT "Skaz Developers <dev@skaz.local>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "text gamebook of dark forests, with its adventure editor")
# Debian shows the description as it is written, so its lines stay within 80 columns.
set(CPACK_PACKAGE_DESCRIPTION
    "Skaz is a single-player text gamebook with a Russian interface: the hero
reads a story page by page, a portrait, a passage of text and up to five
numbered answers. A campaign chains adventure modules with random encounters
on the road, where the hero finds gold, rubies or a chest.
.
The package holds the game (skaz) with its demo campaign, the adventure editor
(skaz-editor), the campaign checker (skaz-check), and the scripted driver and
terminal game (skaz-drive).")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps finds the libraries the programs link (Qt, libjpeg, fontconfig); it cannot see the
# fonts that the texts are drawn and measured with: the forms' Georgia and Tahoma, which the game
# draws as PT Serif and PT Sans, or DejaVu Serif and DejaVu Sans where those are missing; nor Qt's
# translations, which its dialogs speak Russian with.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-paratype, fonts-dejavu-core, qt6-translations-l10n")
# Nor the libraries the programs open at their first use (Graphviz, Hunspell): each is named by the
# package that holds it here.
get_property(skaz_late_libraries GLOBAL PROPERTY SKAZ_LATE_LIBRARIES)
foreach(library IN LISTS skaz_late_libraries)
  execute_process(COMMAND dpkg-query -S ${library} OUTPUT_VARIABLE owner RESULT_VARIABLE failed
                  ERROR_QUIET)
  if(failed OR NOT owner MATCHES "^([^:]+)")
    message(WARNING "No package holds ${library}; the package's dependencies lack it")
    continue()
  endif()
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", ${CMAKE_MATCH_1}")
endforeach()
include(CPack)
