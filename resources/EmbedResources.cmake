# Writes the data of one resource table: an assembly file that includes each file's bytes whole (.incbin) and a
# header of named constants (data pointer and byte size).
#
#   cmake -DTABLE=<Framework|Product> -DNAMESPACE=<C++ namespace> -DFILES=<file|file|...>
#         -DASSEMBLY=<output .S> -DHEADER=<output .h> -P EmbedResources.cmake
#
# Each resource is named after its file, the dot before the extension replaced by an underscore: banner.png
# becomes banner_png. The data is followed by one zero byte that the byte size does not count.

foreach(var TABLE NAMESPACE FILES ASSEMBLY HEADER)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "EmbedResources.cmake: ${var} is not set")
    endif()
endforeach()

string(REPLACE "|" ";" files "${FILES}")
string(TOLOWER "${TABLE}" table_lower)

set(assembly "/* Generated from the embedded files by EmbedResources.cmake. */\n")
string(APPEND assembly "    .section .rodata.kx260_${table_lower}_resources, \"a\", @progbits\n")

set(header "// Generated from the embedded files by EmbedResources.cmake.\n#pragma once\n\n")
set(constants "")

foreach(file IN LISTS files)
    if(NOT EXISTS "${file}")
        message(FATAL_ERROR "EmbedResources.cmake: ${file} does not exist")
    endif()

    get_filename_component(file_name "${file}" NAME)
    string(REPLACE "." "_" name "${file_name}")
    if(NOT name MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
        message(FATAL_ERROR "EmbedResources.cmake: ${file_name} does not give an identifier")
    endif()

    file(SIZE "${file}" size)
    string(REPLACE "\\" "\\\\" quoted_file "${file}")
    string(REPLACE "\"" "\\\"" quoted_file "${quoted_file}")
    set(symbol "kx260_${table_lower}_${name}")

    string(APPEND assembly
        "\n    .balign 16\n"
        "    .globl ${symbol}\n"
        "    .hidden ${symbol}\n"
        "    .type ${symbol}, @object\n"
        "    .size ${symbol}, ${size}\n"
        "${symbol}:\n"
        "    .incbin \"${quoted_file}\"\n"
        "    .byte 0\n")

    string(APPEND header "extern \"C\" const char ${symbol}[];\n")
    string(APPEND constants
        "inline constexpr const char* ${name} = ${symbol};\n"
        "inline constexpr int ${name}Size = ${size};\n")
endforeach()

# No executable stack for the module that links this object.
string(APPEND assembly "\n    .section .note.GNU-stack, \"\", @progbits\n")

string(APPEND header "\nnamespace ${NAMESPACE}\n{\n${constants}} // namespace ${NAMESPACE}\n")

file(WRITE "${ASSEMBLY}" "${assembly}")
file(WRITE "${HEADER}" "${header}")
