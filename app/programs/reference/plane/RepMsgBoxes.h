#pragma once
#include "app/services/TableMsgBoxC.h"

// The reference plane's boxes, built from repMsgBoxTable().

// 15670: the three points span a plane; closes itself after 800 ms.
class RepMsgDefDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 15670;
    RepMsgDefDlgC();
};

// 15705: quit the program? 1 confirms.
class RepMsgExitDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 15705;
    RepMsgExitDlgC();
};

// 15709: a result was recorded; closes itself after 800 ms.
class RepMsgRecDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 15709;
    RepMsgRecDlgC();
};

// 5730: a point without easting, northing or height; alarm, 1,600 ms.
// The reference line shows the same box.
class RepErrCoordInpDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 5730;
    RepErrCoordInpDlgC();
};

// 15710: the three points span no plane; closes itself after 800 ms.
class RepMsgNotDefDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 15710;
    RepMsgNotDefDlgC();
};
