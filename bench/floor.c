/* The floor for start-up cost: the least a static C program does to write the
 * answer to 05/02/1990, the same 33 bytes in two write calls. */
#include <unistd.h>

int main(void) {
    static const char Spacer[] = " \r\n";
    static const char Answer[] = " May 2, 1990 is a Wednesday.\r\n";
    if (write(1, Spacer, sizeof Spacer - 1) < 0 || write(1, Answer, sizeof Answer - 1) < 0) {
        return 1;
    }
    return 0;
}
