#pragma once

namespace platform {

// Sets a terminal's input and output speed to any number of bits per second
// (termios2 with BOTHER), for the speeds that have no Bnnn constant. The
// other line settings stay. True when the terminal reports the speed back
// within 2 %, the tolerance of a serial line (a UART's divisor may round it).
bool SetCustomLineSpeed(int fd, int baudRate);

// The terminal's output speed in bits per second, whatever way it was set;
// -1 when it cannot be read.
int ReadLineSpeed(int fd);

}  // namespace platform
