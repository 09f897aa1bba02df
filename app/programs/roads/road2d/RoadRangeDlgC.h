#pragma once
#include "app/programs/roads/road2d/Road2DEntryDlgC.h"

class SoftkeysAdgC;

// Road 2D, dialog 16360: a located point lies outside the element; keep its
// chainage (and every later one without asking) or discard it (and ask
// again). The question is off while it is open; ESC, the user keys and FNC
// only beep.
class RoadRangeDlgC : public Road2DEntryDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 16360;
    static constexpr std::int16_t SOFTKEY_BAR = 16361;
    static constexpr std::int16_t KEEP_SOFTKEY = 16362;
    static constexpr std::int16_t DISCARD_SOFTKEY = 16363;

    explicit RoadRangeDlgC(RoadApplC* application);
    ~RoadRangeDlgC() override;

    bool isUsable() const override;

protected:
    DialogAdgC* createPrevious() override { return nullptr; }
    bool beepsOnEscape() const override { return true; }
    void onCommand(EventHandlerC* from, CommandC*& command) override;

private:
    SoftkeysAdgC* m_softkeys;
};
