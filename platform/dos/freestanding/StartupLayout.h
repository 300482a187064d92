/* The layout of the texts the start-up code writes when it refuses to run,
   shared by Start.S, which writes them and fills in a report's location, and
   the C++ that lays them out. */
#pragma once

/* A text's bytes follow its 16-bit length. */
#define STARTUP_TEXT_BYTES 2

/* The report of run-time error 14 ends with its location, "SSSS:OOOO", then
   CR LF: the location's first digit stands this many bytes before the end. */
#define NO_ROOM_LOCATION_FROM_END 11
