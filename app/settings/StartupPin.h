#pragma once
#include <cstdint>

// The start-up PIN lock as the menus ask it: system value 916 holds its
// state (0 off, 1 to 5 on, 6 or more blocked); a PIN accepted since
// power-on is the PIN flag of the start-up record.

// The state as an 8-bit number; blocked (255) when it cannot be read.
std::uint8_t readStartupPinState();
bool isStartupPinOn();
bool isStartupPinBlocked();
bool isPinAccepted();
// The one gate of the main menu's items and its ESC: the lock is blocked,
// or on without a PIN accepted since power-on.
bool isStartupPinGateClosed();
