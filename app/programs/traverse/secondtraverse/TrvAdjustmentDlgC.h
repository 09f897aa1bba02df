/*
 * Declares a dialog that shows one point at a time out of a list of record references. The
 * references, the position among them and the buffers for the shown texts and numbers are members
 * of the dialog, next to the adgets, so they live exactly as long as the dialog. Outside code can
 * read the position, the count and the shown point id, while changing the point shown is private.
 */
#pragma once
#include <cstdint>
#include <vector>

#include "app/adgets/AngleDifferenceAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/framework/FixStringT.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/framework/UserDlgCmdC.h"
#include "app/storage/FSRecordRefT.h"

class TrvApplC;

// The adjusted points (31034): the stored adjustment records of the working
// job one at a time, left and right stepping through them.
class TrvAdjustmentDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 31034;
    static constexpr std::int16_t POINT_LIST = 31035;
    static constexpr std::int16_t KIND_FIELD = 31036;
    static constexpr std::int16_t NORTH_FIELD = 31037;
    static constexpr std::int16_t EAST_FIELD = 31038;
    static constexpr std::int16_t HEIGHT_FIELD = 31039;
    static constexpr std::int16_t NORTH_CORRECTION = 31040;
    static constexpr std::int16_t EAST_CORRECTION = 31041;
    static constexpr std::int16_t HEIGHT_CORRECTION = 31042;
    static constexpr std::int16_t ANGLE_CORRECTION = 31043;
    static constexpr std::int16_t SOFTKEY_BAR = 31044;
    static constexpr std::int16_t KEY_BACK = 31045;
    static constexpr std::int16_t KEY_MENU = 31046;
    // Kind texts of point kinds 1 to 3.
    static constexpr TEXT_ID TEXT_FIRST_KIND = 510;

    explicit TrvAdjustmentDlgC(TrvApplC* application);
    ~TrvAdjustmentDlgC() override;
    TrvAdjustmentDlgC(const TrvAdjustmentDlgC&) = delete;
    TrvAdjustmentDlgC& operator=(const TrvAdjustmentDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;

    int getPosition() const { return m_at; }
    // Narrowed to int so that it can be compared with the signed position without mixing signed
    // and unsigned values.
    int getCount() const { return static_cast<int>(m_points.size()); }
    const FixStringT& getPointId() const { return m_pointId; }

private:
    void showPoint(int index);
    void clearShown();

    TrvApplC* m_application;
    std::vector<FSRecordRefT> m_points;
    int m_at;
    std::int32_t m_lastKey;
    FixStringT m_pointId;
    FixStringT m_kindText;
    // Seven numbers, as many as the numeric adgets below: three coordinates, three corrections and
    // one angle.
    double m_values[7];
    // Declared after the texts and values but before the adgets. Members are destroyed in reverse
    // order, so the adgets go before the command and the buffers do.
    UserDlgCmdC m_command;
    SelectionListAdgC m_pointList;
    StringAdgC m_kindField;
    DistanceAdgC m_north;
    DistanceAdgC m_east;
    DistanceAdgC m_height;
    DistanceAdgC m_northCorrection;
    DistanceAdgC m_eastCorrection;
    DistanceAdgC m_heightCorrection;
    AngleDifferenceAdgC m_angleCorrection;
    SoftkeysAdgC m_softkeys;
};
