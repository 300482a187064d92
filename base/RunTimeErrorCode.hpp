#pragma once
// The run-time errors by number, and the place in the code where one arose: the
// words in which the platform beneath the services tells a failure of the system.

#include <cstdint>

namespace kalendo {

// 1 to 255 are numbered errors; 0x9000 and up are failures of the run-time
// services themselves.
using RunTimeErrorCode = std::uint16_t;

// The run-time errors that the services raise.
constexpr RunTimeErrorCode BadArgumentError = 5;        // bad record length, bad text position
constexpr RunTimeErrorCode OverflowError = 6;           // number out of range, invalid operation
constexpr RunTimeErrorCode NoRoomForChannelError = 7;   // channel table full
constexpr RunTimeErrorCode DivisionByZeroError = 11;    // integer or floating division by zero
constexpr RunTimeErrorCode NoRoomForTextError = 14;     // text space exhausted
constexpr RunTimeErrorCode DeviceTimeoutError = 24;     // a device that is not ready
constexpr RunTimeErrorCode DeviceFaultError = 25;       // a device's write fault
constexpr RunTimeErrorCode OutOfPaperError = 27;        // the printer is out of paper
constexpr RunTimeErrorCode BadChannelNumberError = 52;  // channel number 0, above 255, or not open
constexpr RunTimeErrorCode BadChannelModeError = 54;    // mode the device cannot serve
constexpr RunTimeErrorCode ChannelAlreadyOpenError = 55;  // the number is in use
constexpr RunTimeErrorCode DeviceFailureError = 57;       // the system refused the bytes
constexpr RunTimeErrorCode DiskFullError = 61;            // no space left where output goes
constexpr RunTimeErrorCode DeviceUnavailableError = 68;   // a device this program cannot reach
constexpr RunTimeErrorCode PermissionDeniedError = 70;    // a write-protected disk, a locked file
constexpr RunTimeErrorCode DiskNotReadyError = 71;        // a disk that is not ready
constexpr RunTimeErrorCode DiskMediaError = 72;           // a disk whose medium is not known
constexpr RunTimeErrorCode InternalFailure = 0x9000;  // an unexpected failure inside the program

// Where execution would have gone on after the operation that failed.
struct ErrorLocation {
    std::uint16_t Segment;
    std::uint16_t Offset;
};

}  // namespace kalendo
