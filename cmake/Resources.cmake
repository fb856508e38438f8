# vantrel_add_resources(<target> NAME <name> PREFIX <path> [BASE <folder>] [UNCOMPRESSED] [LARGE] FILES ...)
#
# Compiles FILES, which are relative to BASE (the current source folder by default), into a Qt resource tree under
# ":<path>". A linker drops an unreferenced tree from a static library, so the code must say Q_INIT_RESOURCE(<name>).
# Call it in the folder that creates the target, after finding Qt6 Core.
# LARGE spares the compiler megabytes of literals: it compiles an empty array, which rcc then fills in the object file.
function(vantrel_add_resources target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "UNCOMPRESSED;LARGE" "NAME;PREFIX;BASE" "FILES")
    if(NOT arg_BASE)
        set(arg_BASE ${CMAKE_CURRENT_SOURCE_DIR})
    endif()

    set(entries "")
    foreach(file IN LISTS arg_FILES)
        string(APPEND entries "<file alias=\"${file}\">${arg_BASE}/${file}</file>\n")
    endforeach()
    set(index ${CMAKE_CURRENT_BINARY_DIR}/${arg_NAME}.qrc)
    file(CONFIGURE OUTPUT ${index} CONTENT "<RCC><qresource prefix=\"${arg_PREFIX}\">\n${entries}</qresource></RCC>\n")

    # Not rcc's default, zstd: the Qt of a host may have been built without it.
    set(compression --compress-algo zlib)
    if(arg_UNCOMPRESSED)
        set(compression --no-compress)
    endif()

    set(rcc Qt6::rcc ${index} --name ${arg_NAME} --format-version 3 --no-zstd ${compression})
    set(code ${CMAKE_CURRENT_BINARY_DIR}/qrc_${arg_NAME}.cpp)
    set_source_files_properties(${code} PROPERTIES SKIP_AUTOGEN ON)
    list(TRANSFORM arg_FILES PREPEND ${arg_BASE}/)
    if(NOT arg_LARGE)
        add_custom_command(OUTPUT ${code} COMMAND ${rcc} --output ${code} DEPENDS ${index} ${arg_FILES} VERBATIM)
        target_sources(${target} PRIVATE ${code})
        return()
    endif()

    set(empty ${arg_NAME}_empty)
    set(filled ${CMAKE_CURRENT_BINARY_DIR}/qrc_${arg_NAME}.o)
    add_custom_command(OUTPUT ${code} COMMAND ${rcc} --pass 1 --output ${code} DEPENDS ${index} ${arg_FILES} VERBATIM)
    add_library(${empty} OBJECT ${code})
    add_custom_command(OUTPUT ${filled}
        COMMAND ${rcc} --pass 2 --temp $<TARGET_OBJECTS:${empty}> --output ${filled}
        DEPENDS ${empty} $<TARGET_OBJECTS:${empty}> ${arg_FILES}
        VERBATIM)
    target_sources(${target} PRIVATE ${filled})
endfunction()
