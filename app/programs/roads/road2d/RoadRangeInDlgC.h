#pragma once
#include "app/programs/roads/road2d/Road2DEntryDlgC.h"

class SoftkeysAdgC;

// Road 2D, dialog 16410: the stake-out entries need more than 10,000
// intervals; go on with the stake-out or enter the interval again. ESC, the
// user keys and FNC only beep.
class RoadRangeInDlgC : public Road2DEntryDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 16410;
    static constexpr std::int16_t SOFTKEY_BAR = 16411;
    static constexpr std::int16_t GO_ON_SOFTKEY = 16412;
    static constexpr std::int16_t REENTER_SOFTKEY = 16413;

    explicit RoadRangeInDlgC(RoadApplC* application);
    ~RoadRangeInDlgC() override;

    bool isUsable() const override;

protected:
    DialogAdgC* createPrevious() override { return nullptr; }
    bool beepsOnEscape() const override { return true; }
    void onCommand(EventHandlerC* from, CommandC*& command) override;

private:
    SoftkeysAdgC* m_softkeys;
};
