# What `cmake --install` puts where, for a desktop to find the game and the editor: the programs,
# the demo campaign, the documents and manual pages, the menu entries, the icon, the module type
# and the software centres' entries.
include(GNUInstallDirs)

# The documents go under the package's name, which is lower case unlike the project's, unless a
# documentation folder is given.
if("$CACHE{CMAKE_INSTALL_DOCDIR}" STREQUAL "")
  set(CMAKE_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/skaz)
endif()
set(skaz_demo_dir ${CMAKE_INSTALL_DATADIR}/skaz/demo)
set(skaz_generated ${PROJECT_BINARY_DIR}/install)

# The game goes where Debian puts games; the editor, the checker and the driver are tools.
set(skaz_games_dir games)
install(TARGETS skaz RUNTIME DESTINATION ${skaz_games_dir})
install(TARGETS skaz-editor skaz-check skaz-drive RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The demo exactly as the repository has it; the programs only read it.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/demo/ DESTINATION ${skaz_demo_dir})

install(FILES ${PROJECT_SOURCE_DIR}/README.md
              ${PROJECT_SOURCE_DIR}/docs/modules.md
              ${PROJECT_SOURCE_DIR}/docs/driver.md
              ${PROJECT_SOURCE_DIR}/docs/checking.md
              ${PROJECT_SOURCE_DIR}/docs/changelog.md
              ${PROJECT_SOURCE_DIR}/docs/editor-map.png
              ${PROJECT_SOURCE_DIR}/demo/readme.txt
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Debian's own account of the package: the licence in its machine-readable form, and the
# package's changelog, dated as the release (in English, whatever the build machine's language).
install(FILES ${PROJECT_SOURCE_DIR}/data/debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/data/debian/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME skaz)
execute_process(COMMAND env LC_ALL=C date -u -R -d "${SKAZ_RELEASE_DATE} 12:00"
                OUTPUT_VARIABLE SKAZ_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
configure_file(${PROJECT_SOURCE_DIR}/data/debian/changelog.Debian.in
               ${skaz_generated}/changelog.Debian @ONLY)
add_custom_command(OUTPUT ${skaz_generated}/changelog.Debian.gz
                   COMMAND gzip -9nkf ${skaz_generated}/changelog.Debian
                   DEPENDS ${skaz_generated}/changelog.Debian VERBATIM)
add_custom_target(skaz-debian-changelog ALL DEPENDS ${skaz_generated}/changelog.Debian.gz)
install(FILES ${skaz_generated}/changelog.Debian.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The pages and the software centres' entries carry the version and the day of its release. The
# pages are installed compressed, as Debian's policy asks, without a name or a time in the gzip
# header, so that two builds make the same file.
set(skaz_pages)
foreach(page IN ITEMS skaz skaz-editor skaz-check skaz-drive)
  configure_file(${PROJECT_SOURCE_DIR}/docs/man/${page}.6.in ${skaz_generated}/${page}.6 @ONLY)
  add_custom_command(OUTPUT ${skaz_generated}/${page}.6.gz
                     COMMAND gzip -9nkf ${skaz_generated}/${page}.6
                     DEPENDS ${skaz_generated}/${page}.6 VERBATIM)
  list(APPEND skaz_pages ${skaz_generated}/${page}.6.gz)
endforeach()
add_custom_target(skaz-manual-pages ALL DEPENDS ${skaz_pages})
install(FILES ${skaz_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
foreach(component IN ITEMS org.skaz.skaz org.skaz.editor)
  configure_file(${PROJECT_SOURCE_DIR}/data/metainfo/${component}.metainfo.xml.in
                 ${skaz_generated}/${component}.metainfo.xml @ONLY)
  install(FILES ${skaz_generated}/${component}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endforeach()

# The game's menu entry starts the installed demo, and the editor's works in it. `cmake --install
# --prefix` and CPack choose the prefix after the build is configured, so the entries are written
# when the tree is installed, with the prefix in force then.
if(IS_ABSOLUTE ${skaz_demo_dir})
  set(skaz_demo_full_dir ${skaz_demo_dir})
else()
  set(skaz_demo_full_dir "\${CMAKE_INSTALL_PREFIX}/${skaz_demo_dir}")
endif()
# The game is named in full, since /usr/games is not on every session's PATH.
set(skaz_game_full_path "\${CMAKE_INSTALL_PREFIX}/${skaz_games_dir}/skaz")
set(skaz_entries org.skaz.skaz.desktop org.skaz.editor.desktop)
install(CODE "
  set(SKAZ_DEMO_DIR \"${skaz_demo_full_dir}\")
  set(SKAZ_GAME \"${skaz_game_full_path}\")
  foreach(entry IN ITEMS ${skaz_entries})
    configure_file(\"${PROJECT_SOURCE_DIR}/data/applications/\${entry}.in\"
                   \"${skaz_generated}/\${entry}\" @ONLY)
  endforeach()")
list(TRANSFORM skaz_entries PREPEND ${skaz_generated}/)
install(FILES ${skaz_entries} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${PROJECT_SOURCE_DIR}/data/mime/skaz.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
