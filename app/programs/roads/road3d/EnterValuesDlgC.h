#pragma once
#include <cstdint>

#include "app/framework/UserCmdC.h"
#include "app/programs/roads/road3d/CommonBaseDlg.h"

class CoordinateAdgC;
class DistanceAdgC;
class SelectionListAdgC;
class SoftkeysAdgC;

// The design values (12450), the hub of the measuring part of the road 3D
// program: the widths, the height offset, the stations (start chainage and
// interval) and where the design heights come from. Its softkeys store the
// values into the alignment and open the stake-out of the road or of a
// curve centre, the slope definition, the road and the slope check, or go
// back to the alignment selection.
class EnterValuesDlgC : public CommonBaseDlg
{
public:
    static constexpr std::int16_t DIALOG_ID = 12450;
    static constexpr std::int16_t LEFT_WIDTH = 12451;
    static constexpr std::int16_t RIGHT_WIDTH = 12452;
    static constexpr std::int16_t HEIGHT_OFFSET = 12453;
    static constexpr std::int16_t START_CHAINAGE = 12454;
    static constexpr std::int16_t INTERVAL = 12455;
    static constexpr std::int16_t HEIGHT_SOURCE = 12456;
    static constexpr std::int16_t FIXED_HEIGHT = 12457;
    static constexpr std::int16_t SOFTKEYS = 12458;
    static constexpr std::int16_t KEY_STAKE = 12459;
    static constexpr std::int16_t KEY_CHECK = 12460;
    static constexpr std::int16_t KEY_SLOPE = 12461;
    static constexpr std::int16_t KEY_SLOPE_CHECK = 12462;
    static constexpr std::int16_t KEY_CURVE_CENTRE = 12463;
    static constexpr std::int16_t KEY_SELECTION = 12464;
    static constexpr std::int16_t KEY_CLEAR = 12465;
    static constexpr TEXT_ID FROM_PROFILE = 12823;
    static constexpr TEXT_ID FIXED = 12824;
    // Softkey states: shown, hidden.
    static constexpr std::int32_t KEY_SHOWN = 0;
    static constexpr std::int32_t KEY_HIDDEN = 2;
    // Field edit states: editable, locked.
    static constexpr std::int32_t FIELD_EDITABLE = 0;
    static constexpr std::int32_t FIELD_LOCKED = 1;

    EnterValuesDlgC();
    ~EnterValuesDlgC() override;
    EnterValuesDlgC(const EnterValuesDlgC&) = delete;
    EnterValuesDlgC& operator=(const EnterValuesDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;
    // Clears and stores the values, then back to the alignment selection.
    void onEscape(CommandC*& command) override;

    void loadValues();
    void storeValues();
    void clearValues();
    void updateCurveSoftkey();
    bool isChainageOutsideAlignment(double chainage);
    // The design values' record in the job; false when the job refused it
    // (its box shown): the softkey then opens nothing.
    bool recordDesignValues();

    double getLeftWidth() const { return m_leftWidth; }
    double getRightWidth() const { return m_rightWidth; }
    double getHeightOffset() const { return m_heightOffset; }
    double getStartChainage() const { return m_startChainage; }
    double getInterval() const { return m_interval; }
    double getFixedHeight() const { return m_fixedHeight; }
    void setValues(double left, double right, double heightOffset, double start, double interval, double fixedHeight);
    bool isCurveSoftkeyShown() const;
    SelectionListAdgC& heightSourceList() { return *m_heightSource; }
    DistanceAdgC& fixedHeightField() { return *m_fixedHeightField; }
    CoordinateAdgC& startChainageField() { return *m_startChainageField; }
    SoftkeysAdgC& softkeyBar() { return *m_softkeys; }

private:
    void onCommand(CommandC*& command) override;
    void onSoftkey(std::int16_t softkey, CommandC*& command);
    // True when the start chainage is set; otherwise the box and the focus
    // on the chainage.
    bool chainageGiven();
    // True when heights can be had (a fixed height or a profile), or the
    // operator goes on without.
    bool heightGiven();
    bool heightsFromProfile() const;
    void open(CommonBaseDlg* dialog, CommandC*& command);

    double m_leftWidth;
    double m_rightWidth;
    double m_heightOffset;
    double m_startChainage;
    double m_interval;
    double m_fixedHeight;
    std::uint8_t m_firstActivation;
    UserCmdC m_command;
    DistanceAdgC* m_leftWidthField;
    DistanceAdgC* m_rightWidthField;
    DistanceAdgC* m_heightOffsetField;
    CoordinateAdgC* m_startChainageField;
    DistanceAdgC* m_intervalField;
    SelectionListAdgC* m_heightSource;
    DistanceAdgC* m_fixedHeightField;
    SoftkeysAdgC* m_softkeys;
};
