#pragma once
// The Caps Lock state as the keyboards' indicator lights show it, read from
// the kernel's LED folder (/sys/class/leds, one "<device>::capslock" entry per
// keyboard). Windowing systems keep these lights in step with the state.

#include <optional>
#include <string>

namespace corvane {

inline constexpr char kLedFolder[] = "/sys/class/leds";

// True when any keyboard's Caps Lock light is on, false when all are off;
// nullopt when no keyboard tells it (no such light, or none readable).
std::optional<bool> CapsLockState(const std::string& ledFolder = kLedFolder);

}  // namespace corvane
