# The time that every archive and package of a build carries, so that two
# builds of one source give the same bytes: SOURCE_DATE_EPOCH where the
# environment sets it, else the time of the last commit, else the date of the
# newest entry of debian/changelog. It is exported to the processes the build
# starts (cpack, the zip writer), and string(TIMESTAMP) follows it.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(KALENDO_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
    find_package(Git QUIET)
    if(GIT_FOUND AND EXISTS "${PROJECT_SOURCE_DIR}/.git")
        execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${PROJECT_SOURCE_DIR}" log -1 --format=%ct
                        OUTPUT_VARIABLE KALENDO_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
                        ERROR_QUIET)
    endif()
    if(NOT KALENDO_SOURCE_DATE_EPOCH)
        file(STRINGS "${PROJECT_SOURCE_DIR}/debian/changelog" Signature REGEX "^ -- " LIMIT_COUNT 1)
        string(REGEX REPLACE "^ -- [^>]*>  " "" ChangelogDate "${Signature}")
        execute_process(COMMAND date -u -d "${ChangelogDate}" +%s
                        OUTPUT_VARIABLE KALENDO_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE)
    endif()
endif()
set(ENV{SOURCE_DATE_EPOCH} "${KALENDO_SOURCE_DATE_EPOCH}")
