# kestrune_wayland_protocols(<target> <xml>...): a static library of the
# protocols' client code, written by wayland-scanner, with its headers as
# system headers. Written when configuring, not building, so that clang-tidy
# and cppcheck (scripts/check-code.sh) find the headers in a folder that is
# only configured. WAYLAND_SCANNER, WAYLAND_PROTOCOLS_DIR and the imported
# target PkgConfig::WAYLAND_CLIENT come from here too.
# Included in the folder of each library made: the scanner writes the
# protocols' glue in C, and a language is enabled for a folder, not in a
# function.
enable_language(C)
find_package(PkgConfig REQUIRED)
pkg_check_modules(WAYLAND_CLIENT IMPORTED_TARGET wayland-client)
pkg_get_variable(WAYLAND_SCANNER wayland-scanner wayland_scanner)
pkg_get_variable(WAYLAND_PROTOCOLS_DIR wayland-protocols pkgdatadir)

function(kestrune_wayland_protocols target)
    if(NOT WAYLAND_CLIENT_FOUND OR NOT WAYLAND_SCANNER OR NOT WAYLAND_PROTOCOLS_DIR)
        message(FATAL_ERROR "${target} needs wayland-client, wayland-scanner and wayland-protocols")
    endif()
    set(generated ${CMAKE_CURRENT_BINARY_DIR}/protocols)
    file(MAKE_DIRECTORY ${generated})
    set(sources)
    foreach(xml ${ARGN})
        get_filename_component(name ${xml} NAME_WE)
        execute_process(
            COMMAND ${WAYLAND_SCANNER} client-header ${xml} ${generated}/${name}-client-protocol.h
            COMMAND_ERROR_IS_FATAL ANY)
        execute_process(
            COMMAND ${WAYLAND_SCANNER} private-code ${xml} ${generated}/${name}-protocol.c
            COMMAND_ERROR_IS_FATAL ANY)
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${xml})
        list(APPEND sources ${generated}/${name}-protocol.c)
    endforeach()
    # The scanner's C stays as it writes it, outside our warnings.
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} SYSTEM PUBLIC ${generated})
    target_link_libraries(${target} PUBLIC PkgConfig::WAYLAND_CLIENT)
endfunction()
