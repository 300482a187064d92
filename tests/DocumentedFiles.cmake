# The files the README lists as an artefact's, in its block marked
# "text KIND-files", one path a line: the list an artefact's test holds it to,
# so that the page and the artefact cannot part. Included by the artefacts'
# test scripts, which pass README.
function(kalendo_documented_files Readme Kind Out)
    file(READ "${Readme}" Text)
    string(REGEX MATCH "\n```text ${Kind}-files\n([^`]*)```" Block "${Text}")
    if(NOT Block)
        message(FATAL_ERROR "${Readme} lists no ${Kind} files (a block marked text ${Kind}-files)")
    endif()
    string(STRIP "${CMAKE_MATCH_1}" Lines)
    string(REPLACE "\n" ";" Files "${Lines}")
    list(SORT Files)
    set(${Out} "${Files}" PARENT_SCOPE)
endfunction()
