# What `cmake --install` puts where (any prefix, DESTDIR honoured), and the Debian package CPack
# builds from the same rules. Everything the programs need at run time is inside them, so only
# the programs and the desktop's files are installed.
include(GNUInstallDirs)

set(PELMORA_APP_ID org.quillmere.Pelmora)
set(desktop_dir ${CMAKE_SOURCE_DIR}/desktop)

set(installed_programs pelmora-send pelmora-content pelmora-script)
if(TARGET pelmora)
  list(PREPEND installed_programs pelmora)
endif()
install(TARGETS ${installed_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${desktop_dir}/${PELMORA_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${desktop_dir}/${PELMORA_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icons of the hicolor theme, all made from the program's one icon drawing.
set(icon_dir ${CMAKE_SOURCE_DIR}/resources/icons)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${icon_dir}/pelmora-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${PELMORA_APP_ID}.png)
endforeach()
install(FILES ${icon_dir}/pelmora.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${PELMORA_APP_ID}.svg)

# Manual pages are kept as plain man sources and installed compressed, as Debian expects.
set(man_pages pelmora pelmora-send pelmora-content pelmora-script)
set(compressed_pages)
foreach(page ${man_pages})
  set(source ${CMAKE_SOURCE_DIR}/docs/man/${page}.1)
  set(packed ${CMAKE_BINARY_DIR}/man/${page}.1.gz)
  add_custom_command(OUTPUT ${packed}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
                     COMMAND gzip -9 -n -c ${source} > ${packed}
                     DEPENDS ${source}
                     COMMENT "Compressing the manual page ${page}(1)")
  list(APPEND compressed_pages ${packed})
endforeach()
add_custom_target(man_pages ALL DEPENDS ${compressed_pages})
install(FILES ${compressed_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# Debian wants the copyright and a changelog in the package's doc folder.
set(changelog_gz ${CMAKE_BINARY_DIR}/doc/changelog.gz)
add_custom_command(OUTPUT ${changelog_gz}
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/doc
                   COMMAND gzip -9 -n -c ${desktop_dir}/changelog > ${changelog_gz}
                   DEPENDS ${desktop_dir}/changelog)
add_custom_target(package_docs ALL DEPENDS ${changelog_gz})
install(FILES ${desktop_dir}/copyright ${changelog_gz}
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pelmora)
set(CPACK_PACKAGE_VERSION ${PELMORA_VERSION})
set(CPACK_PACKAGE_VENDOR Quillmere)
set(CPACK_PACKAGE_CONTACT "Pelmora team <pelmora@quillmere.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "reader for a Hebrew text printed with vowel points")
set(CPACK_PACKAGE_DESCRIPTION
    "Pelmora (Vowels) shows eighteen Hebrew articles with their vowel points in one
window: paging by keys, taps and the scroll bar, a collapsible section index
with bookmarks, a search with the wildcards ? and * that ignores vowel points
and letter dots, and a choice of face and size. The whole text is inside the
program.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "culmus | fonts-sil-ezra, xdg-utils")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
