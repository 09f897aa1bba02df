/*
 * Declares a dialog that only displays: its value members are filled in the constructor, its
 * fields point at them, and the one softkey opens the adjusted points. The ratio computation is
 * static and takes the result as a parameter, so it can be used without building a dialog.
 */
#pragma once
#include <cstdint>

#include "app/adgets/AngleDifferenceAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/NumericAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/framework/FixStringT.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/framework/UserDlgCmdC.h"

class TrvApplC;
class FSTrvResultC;

// The result of the adjustment (31022), from the working data in memory:
// kind, length, station count, misclosures and the closure ratios.
class TrvResultDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 31022;
    static constexpr std::int16_t KIND_FIELD = 31023;
    static constexpr std::int16_t LENGTH_FIELD = 31024;
    static constexpr std::int16_t COUNT_FIELD = 31025;
    static constexpr std::int16_t NORTH_FIELD = 31026;
    static constexpr std::int16_t EAST_FIELD = 31027;
    static constexpr std::int16_t HEIGHT_FIELD = 31028;
    static constexpr std::int16_t ANGLE_FIELD = 31029;
    static constexpr std::int16_t PLAN_RATIO_FIELD = 31030;
    static constexpr std::int16_t HEIGHT_RATIO_FIELD = 31031;
    static constexpr std::int16_t SOFTKEY_BAR = 31032;
    static constexpr std::int16_t KEY_POINTS = 31033;
    // Kind texts of kinds 1 to 4.
    static constexpr TEXT_ID TEXT_FIRST_KIND = 513;

    explicit TrvResultDlgC(TrvApplC* application);
    ~TrvResultDlgC() override;
    // A copy's fields would still point at the values of the dialog it was copied from.
    TrvResultDlgC(const TrvResultDlgC&) = delete;
    TrvResultDlgC& operator=(const TrvResultDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;

    const FixStringT& getPlanRatio() const { return m_planRatio; }
    const FixStringT& getHeightRatio() const { return m_heightRatio; }
    const FixStringT& getKindText() const { return m_kindText; }

    // The ratio texts "1/%.0f" of a result; empty where a misclosure has no
    // value or is exactly zero.
    static void ratioTexts(const FSTrvResultC& result, FixStringT& plan, FixStringT& height);

private:
    // Not owned: the destructor leaves it alone. It has to outlive the dialog, because the dialogs
    // opened from here are built with it.
    TrvApplC* m_application;
    // The values down to m_command stand before the fields that are given their addresses. Members
    // are destroyed in reverse order, so a field goes before the value it points at; keep new
    // values above the fields.
    FixStringT m_kindText;
    double m_length;
    double m_count;
    double m_north;
    double m_east;
    double m_height;
    double m_angle;
    FixStringT m_planRatio;
    FixStringT m_heightRatio;
    // Given to the softkeys, so filterCommand has to ask the bar which key was pressed.
    UserDlgCmdC m_command;
    StringAdgC m_kindField;
    DistanceAdgC m_lengthField;
    NumericAdgC m_countField;
    DistanceAdgC m_northField;
    DistanceAdgC m_eastField;
    DistanceAdgC m_heightField;
    AngleDifferenceAdgC m_angleField;
    StringAdgC m_planRatioField;
    StringAdgC m_heightRatioField;
    SoftkeysAdgC m_softkeys;
};
