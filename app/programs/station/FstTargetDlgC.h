/*
 * Declares the dialog that names the next target, with the shown values held as members and edited
 * in place by its fields. The data record and the measuring controller belong to the caller.
 * Values reach the record when the dialog is left with a target and come back from it on
 * activation.
 */
#pragma once
#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/framework/UserDlgCmdC.h"

class CoordinateAdgC;
class DistanceAdgC;
class MeasCtrlC;
class PointNoAdgC;
class SoftkeysAdgC;
struct FreeStationDataT;

// The next target of the free station (dialog 3600): its point id, the
// reflector height and, when known, its coordinates; the point search
// (3607 to 3609), measure (1), accept (10) and back (4).
class FstTargetDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 3600;
    static constexpr std::int16_t POINT_FIELD = 3601;
    static constexpr std::int16_t REFLECTOR_FIELD = 3602;
    static constexpr std::int16_t SOFTKEY_BAR = 3606;
    static constexpr std::int16_t SOFTKEY_LIST = 3607;
    static constexpr std::int16_t SOFTKEY_SEARCH = 3608;
    static constexpr std::int16_t SOFTKEY_FIND = 3609;
    static constexpr std::int16_t SOFTKEY_MEASURE = 3610;
    static constexpr std::int16_t SOFTKEY_ACCEPT = 3611;
    static constexpr std::int16_t SOFTKEY_BACK = 3612;

    // Both references are kept and must outlive the dialog. Creating it also clears the entered id
    // and coordinates in the record.
    FstTargetDlgC(FreeStationDataT& data, MeasCtrlC& ctrl);
    ~FstTargetDlgC() override;
    // The fields are owned through plain pointers and deleted in the destructor, so copies are
    // ruled out.
    FstTargetDlgC(const FstTargetDlgC&) = delete;
    FstTargetDlgC& operator=(const FstTargetDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;

    // These four give direct access to the values behind the fields. What is written through them
    // lasts until the next activation, which loads them from the record again.
    FixStringT& enteredId() { return m_pointId; }
    double& easting() { return m_easting; }
    double& northing() { return m_northing; }
    double& height() { return m_height; }

private:
    void startSearch(const FixStringT& pattern, std::int16_t option, CommandC*& command);
    void leaveWith(std::int32_t value, CommandC*& command);

    FixStringT m_pointId;
    double m_reflectorHeight;
    double m_easting;
    double m_northing;
    double m_height;
    FreeStationDataT& m_data;
    MeasCtrlC& m_ctrl;
    bool m_guard;
    // Copied by leaveWith for each way out; its own value -1 is replaced there.
    UserDlgCmdC m_prototype;
    // Shared by both input fields and the search softkeys, told apart by target.
    UserCmdC m_userCommand;
    PointNoAdgC* m_point;
    DistanceAdgC* m_reflector;
    CoordinateAdgC* m_coordinates[2];
    DistanceAdgC* m_heightField;
    SoftkeysAdgC* m_softkeys;
};
