/*
 * Describes a small view dialog that owns its display fields and closes itself. Dialog, fields,
 * softkey bar and softkey use the ids 3540 to 3549 without a gap, so a new field needs an id
 * outside that block.
 */
#pragma once
#include "app/framework/UserDialogAdgC.h"
#include "app/framework/UserDlgCmdC.h"

class CoordinateAdgC;
class DateAdgC;
class DistanceAdgC;
class PointNoAdgC;
class SoftkeysAdgC;
class StringAdgC;
class TimeAdgC;
struct FreeStationDataT;

// The current target's point id, coordinate source, coordinates and time
// (dialog 3540), over the measure dialog; escape, enter and its softkey
// close it.
class FstCoordViewDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 3540;
    static constexpr std::int16_t SOFTKEY_BAR = 3548;
    static constexpr std::int16_t SOFTKEY_CLOSE = 3549;

    explicit FstCoordViewDlgC(FreeStationDataT& data);
    ~FstCoordViewDlgC() override;
    // Copying is ruled out because the destructor deletes the fields, and a copy would delete them
    // a second time.
    FstCoordViewDlgC(const FstCoordViewDlgC&) = delete;
    FstCoordViewDlgC& operator=(const FstCoordViewDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;

private:
    void close(CommandC*& command);

    // The softkey bar gets this member's address. As a member it is destroyed after the
    // destructor's body, in which the bar is deleted.
    UserDlgCmdC m_prototype;
    PointNoAdgC* m_point;
    StringAdgC* m_source;
    CoordinateAdgC* m_coordinates[2];
    DistanceAdgC* m_height;
    DateAdgC* m_date;
    TimeAdgC* m_time;
    SoftkeysAdgC* m_softkeys;
};
