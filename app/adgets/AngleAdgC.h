#pragma once
#include "app/adgets/AngleBaseAdgC.h"

// A horizontal or vertical angle field (kind 12): valid on the full circle,
// a horizontal angle counted counter-clockwise also below zero.
class AngleAdgC : public AngleBaseAdgC
{
public:
    static constexpr std::int32_t KIND = 12;

    // value stays the caller's; valueType 0, 21 (Hz) or 22 (V).
    AngleAdgC(std::int16_t id, double* value, CommandC* prototype, std::int16_t valueType);
    ~AngleAdgC() override;

    bool isUsable() const override;
};
