#pragma once
#include "app/programs/roads/road2d/Road2DEntryDlgC.h"

class CoordinateAdgC;
class SelectionListAdgC;
class SoftkeysAdgC;

// Road 2D, dialog 16300: the curve's radius and direction. Accept stores
// the curve entry and, when a circle of that radius joins the two points,
// opens the chainage entry.
class CurveEnterDlgC : public Road2DEntryDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 16300;
    static constexpr std::int16_t RADIUS = 16301;
    static constexpr std::int16_t DIRECTION = 16302;
    static constexpr std::int16_t SOFTKEY_BAR = 16303;
    static constexpr std::int16_t BACK_SOFTKEY = 16304;
    static constexpr std::int16_t ACCEPT_SOFTKEY = 16305;

    explicit CurveEnterDlgC(RoadApplC* application);
    ~CurveEnterDlgC() override;

    bool isUsable() const override;

protected:
    DialogAdgC* createPrevious() override;
    void onCommand(EventHandlerC* from, CommandC*& command) override;

private:
    void accept(CommandC*& command);

    CoordinateAdgC* m_radius;
    SelectionListAdgC* m_direction;
    SoftkeysAdgC* m_softkeys;
};
