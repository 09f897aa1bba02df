#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class AreaC;
class AreaCalcC;
class PolygonalAdgC;
class SoftkeysAdgC;
class StringAdgC;

// The area program's results after recording (4940): count, areas in plan
// and on the plane, perimeters, volumes and the polygon; back to the points
// (4949), a new area (4950) or the end (4951, ESC).
class Area2DlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 4940;
    static constexpr std::int16_t SOFTKEY_BAR = 4948;
    static constexpr std::int16_t KEY_BACK = 4949;
    static constexpr std::int16_t KEY_NEW = 4950;
    static constexpr std::int16_t KEY_END = 4951;
    static constexpr std::int16_t POLYGON = 4952;

    explicit Area2DlgC(AreaC* application);
    ~Area2DlgC() override;
    Area2DlgC(const Area2DlgC&) = delete;
    Area2DlgC& operator=(const Area2DlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;
    void deactivate() override {}

    // 0 count, 1 area, 2 hectares or acres, 3 tsubo, 4 perimeter, 5 volume,
    // 6 3D area, 7 3D volume, 8 3D perimeter.
    const FixStringT& getText(int index) const { return m_texts[index]; }

private:
    static constexpr int TEXTS = 9;

    void refresh();
    void answer(std::int32_t value, CommandC*& command);

    AreaCalcC* m_calc;
    UserCmdC m_command;
    FixStringT m_texts[TEXTS];
    StringAdgC* m_fields[TEXTS];
    PolygonalAdgC* m_polygon;
    SoftkeysAdgC* m_softkeys;
};
