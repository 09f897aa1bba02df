#pragma once
#include <cstdint>

// The two PIN locks, each a code and a state among the system values: the
// start-up PIN (915 code, 916 state), asked at start-up and by the PIN quick
// function, and the tolerance PIN (1244, 1245), which guards the tolerance
// tools and the EDM and communication settings. State 0 off, 1 on, 2 to 5
// on with 1 to 4 failed entries, 6 or more locked. A code is never traced.

inline constexpr unsigned short STARTUP_PIN_CODE_VALUE = 915;
inline constexpr unsigned short STARTUP_PIN_STATE_VALUE = 916;
inline constexpr unsigned short TOLERANCE_PIN_CODE_VALUE = 1244;
inline constexpr unsigned short TOLERANCE_PIN_STATE_VALUE = 1245;
inline constexpr std::uint8_t PIN_STATE_OFF = 0;
inline constexpr std::uint8_t PIN_STATE_ON = 1;
inline constexpr std::uint8_t PIN_STATE_LOCKED = 6;
inline constexpr int PIN_MAX_DIGITS = 6;
inline constexpr double PIN_MAX_CODE = 999999.0;

// The start-up state as an 8-bit number; locked (255) when it cannot be read.
std::uint8_t readStartupPinState();
bool isStartupPinOn();
bool isStartupPinLocked();
void setStartupPinOn(bool on);
// The first six characters, every non-digit among them taken as 0.
void setStartupPinCode(const char* text);
double getStartupPinCode();
// True when the text is the code; a wrong text counts one failure.
bool checkStartupPin(const char* text);
// A correct start-up PIN entered since power-on (or none was due at the
// start-up pass): the PIN flag of the start-up record.
bool isStartupPinVerified();
// The one gate of the main menu's items and its ESC: the lock is locked,
// or on without a verified PIN.
bool isStartupPinGateClosed();

// The tolerance state; locked (255) when it cannot be read.
std::uint8_t readTolerancePinState();
bool isTolerancePinOn();
bool isTolerancePinLocked();
void setTolerancePinOn(bool on);
void setTolerancePinCode(const char* text);
double getTolerancePinCode();
bool checkTolerancePin(const char* text);
// The configured default code (the registry setting) with state 1: the
// tolerance PIN cannot stay off.
void armTolerancePinDefault();

// The text a code field's value is tested as: "%.0f", empty for no value.
void formatPinCode(double value, char* text, int size);
