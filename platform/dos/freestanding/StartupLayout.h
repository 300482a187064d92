/* The layout of the texts the start-up code writes when it refuses to run,
   shared by Start.S, which writes them, and the C++ that lays them out. */
#pragma once

/* A text's bytes follow its 16-bit length. */
#define STARTUP_TEXT_BYTES 2
