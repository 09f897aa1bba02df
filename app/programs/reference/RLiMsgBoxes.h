#pragma once
#include "app/services/TableMsgBoxC.h"

// The reference line and arc boxes, built from rliMsgBoxTable() (5730 from
// the reference plane's table). Built on the stack and run; a button answers
// 1, escape and the box's own timer 0.

// 5720: the two base points lie less than 0.01 apart; alarm, waits.
class RLiErrBaseLineDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 5720;
    RLiErrBaseLineDlgC();
};

// 5730: a point without plan position, or one that cannot be reduced;
// alarm, closes itself after 1,600 ms. The reference plane's box.
class RLiErrCoordInpDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 5730;
    RLiErrCoordInpDlgC();
};

// 5740: a measurement or result recorded; closes itself after 800 ms.
class RLiMsgStoreResDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 5740;
    RLiMsgStoreResDlgC();
};

// 11997: a radius that does not fit the arc, and the arc stake-out's
// refusals; alarm, waits.
class Err2REFARCDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 11997;
    Err2REFARCDlgC();
};

// 11970: the points of an arc definition fail its checks; alarm, waits.
class RLiArcDefinErrDlg : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 11970;
    RLiArcDefinErrDlg();
};

// 13056: a line-segment entry too long; alarm, waits.
class RliMsgLongEntryDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 13056;
    RliMsgLongEntryDlgC();
};

// 13060: line-segment data that do not fit together; alarm, waits.
class RliMsgInvalidDataDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 13060;
    RliMsgInvalidDataDlgC();
};

// 13063: a value of the line-segment or grid definition missing; alarm,
// closes itself after 1,600 ms.
class RLiMsgNoEntryDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 13063;
    RLiMsgNoEntryDlgC();
};
