#pragma once
#include "app/programs/roads/road2d/Road2DEntryDlgC.h"
#include "app/framework/FixStringT.h"

class CoordinateAdgC;
class SelectionListAdgC;
class SoftkeysAdgC;

// Road 2D, dialog 16380: the spiral's radius with its parameter A (mode
// 12803, the length computed) or its length (12804, A computed), its
// direction and whether it starts straight or at the radius. Accept tests
// the spiral against its two points and opens the chainage entry.
class SpiralEnterDlgC : public Road2DEntryDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 16380;
    static constexpr std::int16_t MODE = 16381;
    static constexpr std::int16_t RADIUS = 16382;
    static constexpr std::int16_t PARAMETER = 16383;
    static constexpr std::int16_t LENGTH = 16384;
    static constexpr std::int16_t DIRECTION = 16385;
    static constexpr std::int16_t START = 16386;
    static constexpr std::int16_t SOFTKEY_BAR = 16387;
    static constexpr std::int16_t BACK_SOFTKEY = 16388;
    static constexpr std::int16_t ACCEPT_SOFTKEY = 16389;
    static constexpr TEXT_ID MODE_PARAMETER = 12803;
    static constexpr TEXT_ID MODE_LENGTH = 12804;

    explicit SpiralEnterDlgC(RoadApplC* application);
    ~SpiralEnterDlgC() override;

    bool isUsable() const override;
    bool isParameterMode() const;

protected:
    DialogAdgC* createPrevious() override;
    void onCommand(EventHandlerC* from, CommandC*& command) override;

private:
    void setReadOnly(CoordinateAdgC* field, bool readOnly);
    void applyMode();
    void valueEdited();
    void accept(CommandC*& command);

    CoordinateAdgC* m_radius;
    CoordinateAdgC* m_length;
    CoordinateAdgC* m_parameter;
    SelectionListAdgC* m_direction;
    SelectionListAdgC* m_start;
    SelectionListAdgC* m_mode;
    SoftkeysAdgC* m_softkeys;
};
