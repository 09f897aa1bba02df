/*
 * Declares the browser dialog that gives RodBrowserDlgC what is particular to fixed points:
 * opening them, showing one and blanking the display. The adgets are bound by address to the value
 * members, so those must live as long as the adgets do.
 */
#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserDlgCmdC.h"
#include "app/programs/iproad/RodBrowserDlgC.h"
#include "app/storage/FSFixedPointIteratorC.h"

class CoordinateAdgC;
class DistanceAdgC;
class SelectionListAdgC;
class SoftkeysAdgC;
class StringAdgC;

// The fixed points of the job, one at a time (31191): id, coordinates and
// code; from here the entry and the deletion of the shown point.
class RodVCPDlgC : public RodBrowserDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 31191;
    static constexpr std::int16_t COUNTER = 31192;
    static constexpr std::int16_t ID_LIST = 31193;
    static constexpr std::int16_t NORTHING = 31194;
    static constexpr std::int16_t EASTING = 31195;
    static constexpr std::int16_t HEIGHT = 31196;
    static constexpr std::int16_t CODE = 31197;
    static constexpr std::int16_t SOFTKEY_BAR = 31198;
    static constexpr std::int16_t NEW_SOFTKEY = 31199;
    static constexpr std::int16_t DELETE_SOFTKEY = 31200;
    // The dialog's answer when NEW_SOFTKEY is pressed.
    static constexpr std::int32_t VALUE_ENTRY = 1;

    RodVCPDlgC();
    ~RodVCPDlgC() override;
    // Copying is barred because a copy would delete the same adgets a second time.
    RodVCPDlgC(const RodVCPDlgC&) = delete;
    RodVCPDlgC& operator=(const RodVCPDlgC&) = delete;

    // These three are INVALID_DOUBLE while no point is shown.
    double m_northing;
    double m_easting;
    double m_height;
    FixStringT m_code;

protected:
    bool openRecords(const char* job) override;
    bool showRecord(const FSRecordRefT& ref) override;
    void clearShown() override;
    SelectionListAdgC* list() const override { return m_list; }
    void onCommand(CommandC*& command) override;
    bool areAdgetsUsable() const override;

private:
    // Empty: every fixed point of the job.
    FixStringT m_pattern;
    UserDlgCmdC m_command;
    FSFixedPointIteratorC m_points;
    // The adgets from here on are owned: created in the constructor and deleted in the destructor.
    StringAdgC* m_counterField;
    SelectionListAdgC* m_list;
    CoordinateAdgC* m_northingField;
    CoordinateAdgC* m_eastingField;
    DistanceAdgC* m_heightField;
    StringAdgC* m_codeField;
    SoftkeysAdgC* m_softkeys;
};
