/*
 * Declares a dialog that holds the tolerance settings as its own copies and lets its fields edit
 * them in place. Callers can drive it without keys through setMode, setLimit and save, which are
 * the same steps the commands use. The dialog owns its fields and softkeys, but only refers to the
 * data record.
 */
#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/framework/UserDlgCmdC.h"

class AngleAdgC;
class DistanceAdgC;
class SelectionListAdgC;
class SoftkeysAdgC;
struct FreeStationDataT;

// The free-station tolerances (3500): the check on or off (status 225) and
// the limits of the standard deviations of easting, northing, height and
// orientation (system values 430 to 433). Edited on copies; only SAVE
// writes them, and with the check off only the status.
class FstSetToleranceDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 3500;
    static constexpr std::int16_t MODE_LIST = 3501;
    static constexpr std::int16_t EASTING_FIELD = 3502;
    static constexpr std::int16_t NORTHING_FIELD = 3503;
    static constexpr std::int16_t HEIGHT_FIELD = 3504;
    static constexpr std::int16_t ORIENTATION_FIELD = 3505;
    static constexpr std::int16_t SOFTKEY_BAR = 3506;
    static constexpr std::int16_t KEY_BACK = 3507;
    static constexpr std::int16_t KEY_SAVE = 3508;
    // Text ids double as the answer of the mode list: filterCommand compares the selected id with
    // these two.
    static constexpr TEXT_ID TEXT_ON = 70;
    static constexpr TEXT_ID TEXT_OFF = 71;
    static constexpr unsigned short CHECK_STATUS = 225;
    // First of LIMITS consecutive system values, so 430 + 3 = 433 is the last.
    static constexpr unsigned short FIRST_LIMIT = 430;
    static constexpr int LIMITS = 4;

    // The record is kept by reference and must outlive the dialog.
    explicit FstSetToleranceDlgC(FreeStationDataT& data);
    ~FstSetToleranceDlgC() override;
    // The destructor deletes the fields, so a copy would delete them twice.
    FstSetToleranceDlgC(const FstSetToleranceDlgC&) = delete;
    FstSetToleranceDlgC& operator=(const FstSetToleranceDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;

    void setMode(bool on);
    void save();

    bool isModeOn() const { return m_modeOn; }
    // The index runs from 0 to 3 (easting, northing, height, orientation) and is not checked.
    double getLimit(int index) const { return m_limits[index]; }
    void setLimit(int index, double value) { m_limits[index] = value; }
    SelectionListAdgC& getModeList() const { return *m_modeList; }
    SoftkeysAdgC& getSoftkeys() const { return *m_softkeys; }

private:
    void showLimits();
    CommandC* makeClose();

    FreeStationDataT& m_data;
    bool m_modeOn;
    // Edited in place by the four fields, which hold pointers to these elements.
    double m_limits[LIMITS];
    UserDlgCmdC m_prototype;
    SelectionListAdgC* m_modeList;
    DistanceAdgC* m_eastingField;
    DistanceAdgC* m_northingField;
    DistanceAdgC* m_heightField;
    AngleAdgC* m_orientationField;
    SoftkeysAdgC* m_softkeys;
};
