/*
 * Declares a view that only displays: it has no setters and keeps none of the target's values,
 * just the adgets that show them. The application pointer is kept because closing is carried out
 * by the application, not by the dialog.
 */
#pragma once
#include <cstdint>

#include "app/framework/DlgCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class ApplicationC;
class CoordinateAdgC;
class DateAdgC;
class DistanceAdgC;
class PointNoAdgC;
class SoftkeysAdgC;
class StakeoutCalcC;
class TimeAdgC;

// The backsight check's target, read-only (21030): id, coordinates, height,
// date and time. ESC, ENTER and its softkey close it.
class BacksightCheckCoordViewDlgC : public UserDialogAdgC
{
public:
    // The dialog and its adgets use one unbroken run of ids, 21030 to 21038. The dialog id also
    // serves as the value by which filterCommand recognises the close command.
    static constexpr std::int16_t DIALOG_ID = 21030;
    static constexpr std::int16_t POINT_ID = 21031;
    static constexpr std::int16_t EASTING = 21032;
    static constexpr std::int16_t NORTHING = 21033;
    static constexpr std::int16_t HEIGHT = 21034;
    static constexpr std::int16_t DATE = 21035;
    static constexpr std::int16_t TIME = 21036;
    static constexpr std::int16_t SOFTKEYS = 21037;
    static constexpr std::int16_t KEY_OK = 21038;

    BacksightCheckCoordViewDlgC(StakeoutCalcC* calc, ApplicationC* application);
    ~BacksightCheckCoordViewDlgC() override;
    BacksightCheckCoordViewDlgC(const BacksightCheckCoordViewDlgC&) = delete;
    BacksightCheckCoordViewDlgC& operator=(const BacksightCheckCoordViewDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;

private:
    // The caller takes over the returned command.
    CommandC* makeClose();

    // Not owned; it becomes the executor of the close command.
    ApplicationC* m_app;
    DlgCmdC m_closeCommand;
    // The adgets from here on are created in the constructor and deleted in the destructor.
    PointNoAdgC* m_pointId;
    CoordinateAdgC* m_easting;
    CoordinateAdgC* m_northing;
    DistanceAdgC* m_height;
    DateAdgC* m_date;
    TimeAdgC* m_time;
    SoftkeysAdgC* m_softkeys;
};
