#pragma once
#include <cstdint>

#include "app/services/TableMsgBoxC.h"

// A traverse box that only its buttons close: ESC does nothing. The open
// traverse reminder (17300), the start azimuth question (17315) and the
// refused job (17360).
class TraNoEscapeMsgBoxC : public TableMsgBoxC
{
public:
    explicit TraNoEscapeMsgBoxC(std::int16_t boxId);
    ~TraNoEscapeMsgBoxC() override;

    void onKey(EventC* event, CommandC*& command) override;
};

class TraOpenTraverseReminderMsgC : public TraNoEscapeMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 17300;
    TraOpenTraverseReminderMsgC() : TraNoEscapeMsgBoxC(BOX_ID) {}
};

class TraUseStartAzimuthMsgC : public TraNoEscapeMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 17315;
    TraUseStartAzimuthMsgC() : TraNoEscapeMsgBoxC(BOX_ID) {}
};

class TraCannotUseCurJobMsgC : public TraNoEscapeMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 17360;
    TraCannotUseCurJobMsgC() : TraNoEscapeMsgBoxC(BOX_ID) {}
};
