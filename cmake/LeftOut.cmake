# What a build leaves out of "every test" for want of a tool: each group named
# with the reason where configure finds it missing, and the whole list said
# once configure is done (and kept in left-out.txt in the build folder), so
# that a run is never silently fewer.
include_guard(GLOBAL)

function(kalendo_leave_out What Why)
    set_property(GLOBAL APPEND PROPERTY KALENDO_LEFT_OUT "${What}: ${Why}")
endfunction()

function(kalendo_tell_left_out)
    get_property(LeftOut GLOBAL PROPERTY KALENDO_LEFT_OUT)
    set(Listed "")
    foreach(Group IN LISTS LeftOut)
        string(APPEND Listed "  - ${Group}\n")
    endforeach()
    file(WRITE ${CMAKE_BINARY_DIR}/left-out.txt "${Listed}")
    if(LeftOut)
        message(NOTICE "Tests left out of this build, for want of what they need:\n${Listed}")
    endif()
endfunction()
