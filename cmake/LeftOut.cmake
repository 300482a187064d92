# What a build leaves out of "every test" for want of a tool: each group named
# with the reason where configure finds it missing, and the whole list said
# once configure is done (and kept in left-out.txt in the build folder), so
# that a run is never silently fewer.
include_guard(GLOBAL)

# kalendo_leave_out(What Why [TESTS Pattern...]): the Patterns, globs of the
# names the group's tests would have had, are kept in left-out-tests.txt, so
# that a check of the documents can tell a test left out from a test that is
# not there.
function(kalendo_leave_out What Why)
    cmake_parse_arguments(PARSE_ARGV 2 Group "" "" "TESTS")
    set_property(GLOBAL APPEND PROPERTY KALENDO_LEFT_OUT "${What}: ${Why}")
    foreach(Pattern IN LISTS Group_TESTS)
        set_property(GLOBAL APPEND PROPERTY KALENDO_LEFT_OUT_TESTS "${Pattern}\t${What}: ${Why}")
    endforeach()
endfunction()

function(kalendo_tell_left_out)
    get_property(LeftOut GLOBAL PROPERTY KALENDO_LEFT_OUT)
    set(Listed "")
    foreach(Group IN LISTS LeftOut)
        string(APPEND Listed "  - ${Group}\n")
    endforeach()
    file(WRITE ${CMAKE_BINARY_DIR}/left-out.txt "${Listed}")
    get_property(LeftOutTests GLOBAL PROPERTY KALENDO_LEFT_OUT_TESTS)
    list(JOIN LeftOutTests "\n" Patterns)
    file(WRITE ${CMAKE_BINARY_DIR}/left-out-tests.txt "${Patterns}")
    if(LeftOut)
        message(NOTICE "Tests left out of this build, for want of what they need:\n${Listed}")
    endif()
endfunction()
