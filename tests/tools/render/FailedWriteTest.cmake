# kx260-render renders the demo once, then again over that file under a file-size limit one byte below its size,
# so that only the last write of the file fails: the second render fails with exit status 1 and says why, the
# earlier file stays as it was and no temporary file is left beside it.
# Arguments: RENDER (the tool), PLUGIN (a bundle), FOLDER (emptied first).
file(REMOVE_RECURSE "${FOLDER}")
file(MAKE_DIRECTORY "${FOLDER}")
set(output "${FOLDER}/limited.wav")
set(render "${RENDER}" --plugin "${PLUGIN}" --output "${output}")

execute_process(COMMAND ${render} RESULT_VARIABLE status OUTPUT_QUIET)

if(NOT status STREQUAL "0")
    message(FATAL_ERROR "The unlimited render failed: ${status}")
endif()

file(SIZE "${output}" size)
file(SHA256 "${output}" earlier)
math(EXPR limit "${size} - 1")

execute_process(
    COMMAND prlimit --fsize=${limit} ${render}
    RESULT_VARIABLE status
    OUTPUT_QUIET
    ERROR_VARIABLE errors)

if(NOT status STREQUAL "1")
    message(FATAL_ERROR "Expected exit status 1 under a limit of ${limit} bytes, got ${status}")
endif()

if(NOT errors MATCHES "kx260-render: Cannot write [^\n]*limited\\.wav: ")
    message(FATAL_ERROR "Unexpected error output: ${errors}")
endif()

file(SHA256 "${output}" after)

if(NOT after STREQUAL earlier)
    message(FATAL_ERROR "The earlier file was changed")
endif()

file(GLOB left "${FOLDER}/*")

if(NOT left STREQUAL output)
    message(FATAL_ERROR "Files left in the folder: ${left}")
endif()
