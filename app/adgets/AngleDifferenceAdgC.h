#pragma once
#include "app/adgets/AngleBaseAdgC.h"

// An angle difference field (kind 13): signed, valid within one turn either
// way. Keys never start its edit (a tap can); Enter answers with a copy of
// its command when no editor runs.
class AngleDifferenceAdgC : public AngleBaseAdgC
{
public:
    static constexpr std::int32_t KIND = 13;

    AngleDifferenceAdgC(std::int16_t id, double* value, CommandC* prototype, std::int16_t valueType);
    ~AngleDifferenceAdgC() override;

    void handleEvent(EventC* event, CommandC*& command) override;
    bool isUsable() const override;
    void onEnterKey(const EventC* event, CommandC*& command);
};
