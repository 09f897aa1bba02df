#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 5155, closing itself after 1,600 ms: the backsight has the
// station's point id.
class HgtWarning6DlgC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 5155;

    HgtWarning6DlgC();
    ~HgtWarning6DlgC() override;
};
