# cmake -DInput=FILE -DOutput=FILE -P crlf.cmake: FILE with CR LF line ends,
# as MS-DOS and Windows text files have them.
file(READ "${Input}" Text)
string(REPLACE "\r\n" "\n" Text "${Text}")
string(REPLACE "\n" "\r\n" Text "${Text}")
file(WRITE "${Output}" "${Text}")
