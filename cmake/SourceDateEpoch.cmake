# The time that every archive and package of a build carries, so that two
# builds of one release give the same bytes, whether from a checkout, the
# source archive or SOURCES.ZIP: SOURCE_DATE_EPOCH where the environment sets
# it, else the date of the newest entry of debian/changelog, as Debian's own
# tools take it. It is exported to the processes the build starts (cpack, the
# zip writer), and string(TIMESTAMP) follows it.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(KALENDO_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
    file(STRINGS "${PROJECT_SOURCE_DIR}/debian/changelog" Signature REGEX "^ -- " LIMIT_COUNT 1)
    string(REGEX REPLACE "^ -- [^>]*>  " "" ChangelogDate "${Signature}")
    execute_process(COMMAND date -u -d "${ChangelogDate}" +%s
                    OUTPUT_VARIABLE KALENDO_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()
set(ENV{SOURCE_DATE_EPOCH} "${KALENDO_SOURCE_DATE_EPOCH}")
