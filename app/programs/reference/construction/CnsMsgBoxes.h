#pragma once
#include <cstdint>

#include "app/services/TableMsgBoxC.h"

// The construction program's boxes, built from cnsMsgBoxTable(): the first
// softkey answers 1, the second 0, escape 0.

// 9700: quit the program? 1 ends it.
class CnsSureToTermDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 9700;
    CnsSureToTermDlgC();
};

// 9680: the station cannot be computed; 1 restarts the site.
class CnsNoStationCalcPossibleMsgBoxC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 9680;
    // The answer pointer is kept for the callers' form; they pass null.
    explicit CnsNoStationCalcPossibleMsgBoxC(std::int32_t* answer = nullptr);
};

// 9745: the measured base line is too short; alarm, the last distance
// cleared, closes itself after 1,600 ms.
class CnsBaseLineTooShortDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 9745;
    CnsBaseLineTooShortDlgC();
};

// 9740: an empty id or one with "*" is not recorded; closes itself after
// 800 ms (the caller sounds the alarm).
class CnsInvalidDataEnteredDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 9740;
    CnsInvalidDataEnteredDlgC();
};

// 9720: no site is stored to continue.
class CnsNoSiteMeasuredDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 9720;
    CnsNoSiteMeasuredDlgC();
};

// 9750: the telescope is in face II. Starts an angle measurement and closes
// itself with answer 1 at the first measurement event in face I (status
// 170 = 0); its softkey answers 1, escape 0.
class CnsWrongFaceDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 9750;
    CnsWrongFaceDlgC();
    ~CnsWrongFaceDlgC() override;

    void handleEvent(EventC* event, CommandC*& command) override;
};
