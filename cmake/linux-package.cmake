# What a Linux install of Kestrune is, and the Debian package made of it:
#
#   bin/kestrune                                    the program
#   share/applications/kestrune.desktop             its menu entry
#   share/icons/hicolor/<N>x<N>/apps/kestrune.png   its icon, drawn at build time
#   share/man/man1/kestrune.1.gz                    its manual page
#   share/metainfo/<id>.metainfo.xml                what software centres list
#   share/doc/kestrune/copyright, changelog.gz      its licence and its changes
#   share/lintian/overrides/kestrune                lintian's tags that do not apply
#
# under /usr in the package (`cpack -G DEB`, see scripts/package-deb.sh) and
# under CMAKE_INSTALL_PREFIX for `cmake --install`. Nothing starts it for every
# user: the program writes the user's own autostart entry when asked to.
# Included after src/, where the kestrune target is defined; a build without
# that target has nothing to install.

if(NOT TARGET kestrune)
    message(STATUS "No kestrune program in this build: nothing to install or package")
    return()
endif()

include(GNUInstallDirs)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# The name of the command, the package, the icon and the menu entry's file.
string(TOLOWER "${PROJECT_NAME}" kestrune_id)

install(TARGETS kestrune RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Stripped for the package as Debian strips: the compiler's note goes too.
install(CODE "if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/kestrune\"
        COMMAND_ERROR_IS_FATAL ANY)
endif()")

# The menu entry: the program's name and summary as project() states them.
configure_file(${PROJECT_SOURCE_DIR}/packaging/linux/kestrune.desktop.in
    ${CMAKE_BINARY_DIR}/packaging/${kestrune_id}.desktop @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${kestrune_id}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# What Debian asks of every package: the licence as a machine-readable
# copyright file, and the changes, whose newest entry is this version's.
set(linux_packaging ${PROJECT_SOURCE_DIR}/packaging/linux)
file(STRINGS ${linux_packaging}/changelog changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^${kestrune_id} \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "packaging/linux/changelog must begin with an entry for ${PROJECT_VERSION}")
endif()
file(READ ${linux_packaging}/example.olvenmark.kestrune.metainfo.xml metainfo)
string(REGEX MATCH "<release version=\"([^\"]*)\"" newest_release "${metainfo}")
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "the AppStream metainfo's newest release must be ${PROJECT_VERSION}")
endif()
configure_file(${linux_packaging}/kestrune.1.in ${CMAKE_BINARY_DIR}/packaging/${kestrune_id}.1 @ONLY)
# Compressed as Debian wants them: at the best ratio, with no name or time in the header.
find_program(GZIP_TOOL gzip REQUIRED)
set(gzipped)
foreach(file IN ITEMS ${CMAKE_BINARY_DIR}/packaging/${kestrune_id}.1 ${linux_packaging}/changelog)
    get_filename_component(name ${file} NAME)
    set(gz ${CMAKE_BINARY_DIR}/packaging/${name}.gz)
    add_custom_command(OUTPUT ${gz}
        COMMAND ${GZIP_TOOL} -9nc ${file} > ${gz}
        DEPENDS ${file}
        VERBATIM)
    list(APPEND gzipped ${gz})
endforeach()
add_custom_target(kestrune_docs ALL DEPENDS ${gzipped})
install(FILES ${CMAKE_BINARY_DIR}/packaging/${kestrune_id}.1.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${linux_packaging}/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${kestrune_id})
install(FILES ${linux_packaging}/example.olvenmark.kestrune.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# lintian's informational tags that do not hold for this program, each with its reason.
install(FILES ${linux_packaging}/kestrune.lintian-overrides
    DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME ${kestrune_id})

# The icon, from the text art kestrune.ico is made of, at the sizes the
# desktops look for (48 is the one every menu wants).
set(icon_art ${PROJECT_SOURCE_DIR}/src/platform/win32/resources/kestrune-icon.txt)
set(icon_pngs)
foreach(size IN ITEMS 16 32 48 64 128 256)
    set(png ${CMAKE_BINARY_DIR}/icons/hicolor/${size}x${size}/apps/${kestrune_id}.png)
    add_custom_command(OUTPUT ${png}
        COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/scripts/make-icon-png.py ${icon_art} ${size} ${png}
        DEPENDS ${icon_art} ${PROJECT_SOURCE_DIR}/scripts/make-icon-png.py ${PROJECT_SOURCE_DIR}/scripts/make-icon.py
        COMMENT "Drawing the ${size}x${size} icon"
        VERBATIM)
    list(APPEND icon_pngs ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(kestrune_icons ALL DEPENDS ${icon_pngs})

# The Debian package: kestrune_<version>_<arch>.deb, the version project()'s.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${kestrune_id})
set(CPACK_PACKAGE_VENDOR "Olvenmark")
set(CPACK_PACKAGE_CONTACT "${CPACK_PACKAGE_VENDOR} <${kestrune_id}@olvenmark.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# Lines of the long description as Debian shows them, under 80 characters.
set(CPACK_PACKAGE_DESCRIPTION
    "A tray program for the moments you step away from your desk: it holds\n"
    "the mouse pointer inside its own window, so nobody can click around\n"
    "your desktop while you are gone, and only your password frees it.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the program links to (Qt, the C++ runtime) as dpkg-shlibdeps
# finds them, with the versions the build machine's packages require.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's Wayland platform, loaded at run time: without it Kestrune runs through
# Xwayland in a Wayland session, where it cannot hold the pointer.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_STRIP_FILES ON)
include(CPack)
