# vantrel_add_library(<target> PREFIX <path> [FUZZED] [SOURCES ...] [PUBLIC ...] [PRIVATE ...])
#
# A static library (header-only without SOURCES) whose folder is included as "<path>/...". Each library gets an
# include root of its own that holds just a link to its folder, so a header is found only through a link line and
# a dependency that points the wrong way does not compile. FUZZED adds the coverage feedback that fuzzers need.
function(vantrel_add_library target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "FUZZED" "PREFIX" "SOURCES;PUBLIC;PRIVATE")

    set(includeRoot ${PROJECT_BINARY_DIR}/include/${target})
    cmake_path(GET arg_PREFIX PARENT_PATH prefixParent)
    file(MAKE_DIRECTORY ${includeRoot}/${prefixParent})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${includeRoot}/${arg_PREFIX} SYMBOLIC)

    if(NOT arg_SOURCES)
        add_library(${target} INTERFACE)
        target_include_directories(${target} INTERFACE ${includeRoot})
        target_link_libraries(${target} INTERFACE ${arg_PUBLIC})
        return()
    endif()

    add_library(${target} STATIC ${arg_SOURCES})
    target_include_directories(${target} PUBLIC ${includeRoot})
    target_link_libraries(${target} PUBLIC ${arg_PUBLIC} PRIVATE ${arg_PRIVATE})
    if(arg_FUZZED AND VANTREL_SANITIZER STREQUAL "address")
        target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
    endif()
endfunction()
