# Installs a file compressed as Debian wants manual pages and documentation: gzip -9n, which
# keeps no name or time in it, so that every build gives the same bytes.
function(install_compressed source destination)
    get_filename_component(name ${source} NAME)
    set(compressed ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz)
    add_custom_command(OUTPUT ${compressed}
        COMMAND sh -c "gzip -9n <\"$1\" >\"$2\"" gzip ${source} ${compressed}
        DEPENDS ${source} VERBATIM)
    add_custom_target(compressed_${name} ALL DEPENDS ${compressed})
    install(FILES ${compressed} DESTINATION ${destination})
endfunction()

# Installs a manual page of section 1 with the project's version filled in.
function(install_manual_page page)
    configure_file(${page} ${CMAKE_CURRENT_BINARY_DIR}/${page} @ONLY)
    install_compressed(${CMAKE_CURRENT_BINARY_DIR}/${page} ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
