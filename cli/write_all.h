#pragma once
// Writing to the terminal's descriptors, which may take a text in pieces.

#include <string_view>

namespace corvane {

// Writes the whole of `text` to `fd`, going on after a signal interrupts it.
// Gives up quietly when nothing more can be written (the terminal is gone):
// what the terminal shows is never worth failing a command for.
void WriteAll(int fd, std::string_view text);

}  // namespace corvane
