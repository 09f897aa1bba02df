#pragma once
#include <cstdint>

// The EDM settings the hidden point measures with: EDM mode (status 161),
// reflector type (status 130) and reflector constant (system value 58, in
// metres). The program's own are kept as a 10-character text in system
// value 77 (mode, type, constant in units of 0.1 mm).
struct HipEdmSettingsT
{
    std::int16_t edmMode;
    std::int16_t reflectorType;
    double reflectorConstant;

    // Mode and type 0, the constant INVALID_DOUBLE.
    HipEdmSettingsT();
};

// The instrument's settings of the moment.
void readDeviceEdmSettings(HipEdmSettingsT& settings);
// False when system value 77 cannot be read (the record unchanged).
bool readHipEdmSettings(HipEdmSettingsT& settings);
bool writeHipEdmSettings(const HipEdmSettingsT& settings);
// The 10 characters writeHipEdmSettings writes, into text (11 bytes at least).
void formatHipEdmSettings(const HipEdmSettingsT& settings, char* text);
// Mode and type set; the constant only for the user-defined reflector
// types 0 and 8 (the others carry their own).
void applyEdmSettings(const HipEdmSettingsT& settings);
