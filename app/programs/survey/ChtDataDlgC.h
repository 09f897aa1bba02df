#pragma once
#include <cstdint>

#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class AngleAdgC;
class CheckTieApplC;
class CoordinateAdgC;
class DistanceAdgC;
class GradeAdgC;
class PointNoAdgC;
class SoftkeysAdgC;

// The check tie's data (dialog 8200): bearing, the three distances, the
// coordinate differences, both point ids and the grade, bound to the
// results of its application. Its one softkey ends the check tie.
class ChtDataDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 8200;
    static constexpr std::int16_t SOFTKEY_BAR = 8211;
    static constexpr std::int16_t SOFTKEY_END = 8212;

    explicit ChtDataDlgC(CheckTieApplC& application);
    ~ChtDataDlgC() override;
    ChtDataDlgC(const ChtDataDlgC&) = delete;
    ChtDataDlgC& operator=(const ChtDataDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;

private:
    UserCmdC m_command;
    AngleAdgC* m_bearing;
    DistanceAdgC* m_distances[3];
    CoordinateAdgC* m_deltas[3];
    PointNoAdgC* m_ids[2];
    GradeAdgC* m_grade;
    SoftkeysAdgC* m_softkeys;
};
