#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDlgCmdC.h"
#include "app/programs/iproad/RodDataDlgC.h"
#include "app/storage/FSFixedPointIteratorC.h"

class CoordinateAdgC;
class DistanceAdgC;
class FSFixedPointC;
class PointNoAdgC;
class SoftkeysAdgC;
class StringAdgC;

// Fixed points entered one after the other (31201): id, northing, easting,
// height, code; the id counts on after each save. A point of the same id
// is replaced only after the question, the deletion and the write as one
// transaction (a failed write keeps the old point).
class RodECPDlgC : public RodDataDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 31201;
    static constexpr std::int16_t NUMBER = 31202;
    static constexpr std::int16_t POINT_ID = 31203;
    static constexpr std::int16_t NORTHING = 31204;
    static constexpr std::int16_t EASTING = 31205;
    static constexpr std::int16_t HEIGHT = 31206;
    static constexpr std::int16_t CODE = 31207;
    static constexpr std::int16_t SOFTKEY_BAR = 31208;
    static constexpr std::int16_t SAVE_SOFTKEY = 31209;
    static constexpr std::int16_t MENU_SOFTKEY = 31210;
    static constexpr std::int32_t VALUE_EDIT_MENU = 13;

    RodECPDlgC();
    ~RodECPDlgC() override;
    RodECPDlgC(const RodECPDlgC&) = delete;
    RodECPDlgC& operator=(const RodECPDlgC&) = delete;


    void resetInput();
    bool isInputValid() const;
    // The stored point whose id is exactly the entered one.
    bool findSamePoint(FSFixedPointC& out);
    enum SaveT
    {
        SAVE_DONE,
        // Invalid entry or the overwrite declined: nothing written.
        SAVE_DECLINED,
        // The job refused the write (memory box shown): the id and the
        // entry stay for the next try.
        SAVE_REFUSED,
    };
    SaveT saveFixedPoint();

    FixStringT m_numberText;
    FixStringT m_pointId;
    double m_northing;
    double m_easting;
    double m_height;
    FixStringT m_code;

protected:
    void onCommand(CommandC*& command) override;
    void onUserCommand(CommandC*& command) override;
    bool areAdgetsUsable() const override;

private:

    FixStringT m_jobName;
    UserDlgCmdC m_command;
    UserCmdC m_userCommand;
    FSFixedPointIteratorC m_points;
    StringAdgC* m_numberField;
    PointNoAdgC* m_pointIdField;
    CoordinateAdgC* m_northingField;
    CoordinateAdgC* m_eastingField;
    DistanceAdgC* m_heightField;
    StringAdgC* m_codeField;
    SoftkeysAdgC* m_softkeys;
};
