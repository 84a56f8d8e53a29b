# The installed game: the program in bin/, the packaged assets in share/kolirama/ (found by the
# program relative to itself, so any prefix works), the desktop entry, icons, AppStream metainfo,
# the manual page and the Debian package built by CPack.
set(KOLIRAMA_APP_ID "com.quillmoss.kolirama")
# Where the screenshots the software centres show are published (file names as in docs/screenshots).
set(KOLIRAMA_SCREENSHOTS_URL "https://www.quillmoss.example/kolirama/screenshots" CACHE STRING
    "Web folder of the published screenshots")

set(data "${PROJECT_SOURCE_DIR}/host/desktop/data")
set(out "${CMAKE_BINARY_DIR}/desktop")
set(doc "${CMAKE_INSTALL_DATADIR}/doc/kolirama")

execute_process(COMMAND date -R -u -d "${KOLIRAMA_RELEASE_DATE} 12:00"
                OUTPUT_VARIABLE KOLIRAMA_RELEASE_DATE_RFC OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
configure_file("${data}/${KOLIRAMA_APP_ID}.metainfo.xml.in" "${out}/${KOLIRAMA_APP_ID}.metainfo.xml" @ONLY)
configure_file("${data}/kolirama.6.in" "${out}/kolirama.6.in" @ONLY)
configure_file("${data}/changelog.in" "${out}/changelog" @ONLY)

# Icons of every usual size, drawn from the one scalable icon; the manual page (its options from
# the program's table) and the changelog gzipped without time stamps, as Debian wants them.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(GZIP gzip REQUIRED)
set(icon_sizes 16 22 24 32 48 64 128 256 512)
set(desktop_outputs "${out}/kolirama.6.gz" "${out}/changelog.gz")
foreach(size IN LISTS icon_sizes)
  set(png "${out}/icons/${size}/${KOLIRAMA_APP_ID}.png")
  add_custom_command(
    OUTPUT "${png}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${out}/icons/${size}"
    COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o "${png}" "${data}/${KOLIRAMA_APP_ID}.svg"
    DEPENDS "${data}/${KOLIRAMA_APP_ID}.svg"
    VERBATIM)
  list(APPEND desktop_outputs "${png}")
  install(FILES "${png}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps")
endforeach()
add_custom_command(
  OUTPUT "${out}/kolirama.6"
  COMMAND kolirama_man_page "${out}/kolirama.6.in" "${out}/kolirama.6"
  DEPENDS kolirama_man_page "${out}/kolirama.6.in"
  VERBATIM)
foreach(name kolirama.6 changelog)
  add_custom_command(
    OUTPUT "${out}/${name}.gz"
    COMMAND ${GZIP} -9nkf "${out}/${name}"
    DEPENDS "${out}/${name}"
    VERBATIM)
endforeach()
add_custom_target(desktop_files ALL DEPENDS ${desktop_outputs})

# The installed program is stripped, as the package's is, whether or not --strip is given: its
# debug information stays with the build.
install(CODE "set(CMAKE_INSTALL_DO_STRIP TRUE)")
install(TARGETS kolirama RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(DIRECTORY "${KOLIRAMA_ASSETS_DIR}/" DESTINATION "${CMAKE_INSTALL_DATADIR}/kolirama"
        PATTERN review EXCLUDE)
install(FILES "${data}/${KOLIRAMA_APP_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${data}/${KOLIRAMA_APP_ID}.svg" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")
install(FILES "${out}/${KOLIRAMA_APP_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(FILES "${out}/kolirama.6.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
# Files only the Debian package holds (the copyright and changelog where Debian wants them, the
# lintian overrides): an install into a prefix leaves them out, CPack adds their component.
install(FILES "${data}/copyright" "${out}/changelog.gz" DESTINATION "${doc}" COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES "${data}/lintian-overrides" DESTINATION "${CMAKE_INSTALL_DATADIR}/lintian/overrides" RENAME kolirama
        COMPONENT debian EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};kolirama;ALL;/;${CMAKE_BINARY_DIR};kolirama;debian;/")
set(CPACK_PACKAGE_NAME kolirama)
set(CPACK_PACKAGE_VENDOR Quillmoss)
set(CPACK_PACKAGE_CONTACT "Quillmoss <support@quillmoss.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "painting and learning game for preschool children")
set(CPACK_PACKAGE_DESCRIPTION
    "A child picks one of four crayons and answers short spoken questions by\n\
painting the right picture with a tap: letters, numbers, shapes, sizes,\n\
positions and patterns. Eighteen activities in twelve languages, with a\n\
stamp board as reward. No network, no advertising, no purchases.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Like other learning games for small children, filed under education (a program in bin/, not games/).
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Not linked, so not found by the line above: the game opens SDL_mixer when its sound starts.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-mixer-2.0-0 (>= 2.6.0)")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xdg-utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${KOLIRAMA_PARENTS_PAGE_LINK}")
include(CPack)
