#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/framework/UserDlgCmdC.h"

class CoordinateAdgC;
class DistanceAdgC;
class PointNoAdgC;
class SoftkeysAdgC;
struct RefPlaneStateT;

// The offsets of the point measured against the plane (15675): y across
// P1-P2, d from the plane, x along P1-P2 and the foot point, recorded once
// by the program when the step is left. Answers the program with dialog
// values 1 new plane, 10 stake-out, 0 next point, 16 exit.
class RepResDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 15675;
    static constexpr std::int16_t POINT_ID = 15676;
    static constexpr std::int16_t ACROSS = 15677;
    static constexpr std::int16_t OFFSET = 15678;
    static constexpr std::int16_t ALONG = 15679;
    static constexpr std::int16_t FOOT_EASTING = 15680;
    static constexpr std::int16_t SOFTKEY_BAR = 15683;
    static constexpr std::int16_t KEY_NEW_PLANE = 15684;
    static constexpr std::int16_t KEY_STAKEOUT = 15685;
    static constexpr std::int16_t KEY_NEXT_POINT = 15686;
    static constexpr std::int16_t KEY_EXIT = 15687;
    static constexpr std::int32_t VALUE_NEXT_POINT = 0;
    static constexpr std::int32_t VALUE_NEW_PLANE = 1;
    static constexpr std::int32_t VALUE_STAKEOUT = 10;
    static constexpr std::int32_t VALUE_EXIT = 16;

    explicit RepResDlgC(RefPlaneStateT* state);
    ~RepResDlgC() override;
    RepResDlgC(const RepResDlgC&) = delete;
    RepResDlgC& operator=(const RepResDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;

    // Writes the result record; 0 when the job is full (its box shown),
    // otherwise 1 after the recorded box, or with status 76 the serial
    // interface's box, since nothing was recorded then.
    std::int32_t storeResult();

    FixStringT& pointId() { return m_pointId; }
    double getOffset() const { return m_d; }
    double getAcross() const { return m_y; }
    double getAlong() const { return m_x; }

private:
    FixStringT m_pointId;
    double m_y;
    double m_d;
    double m_x;
    double m_foot[3];
    RefPlaneStateT* m_state;
    UserDlgCmdC m_command;
    PointNoAdgC* m_idField;
    DistanceAdgC* m_distanceFields[3];
    CoordinateAdgC* m_footFields[3];
    SoftkeysAdgC* m_softkeys;
};
