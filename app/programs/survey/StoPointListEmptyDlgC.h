#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 4320, closing itself after 1,600 ms: the job holds no point
// to stake out. Declared; the program never shows it.
class StoPointListEmptyDlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 4320;

    StoPointListEmptyDlgC();
    ~StoPointListEmptyDlgC() override;
};
