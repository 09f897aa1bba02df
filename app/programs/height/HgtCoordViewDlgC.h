#pragma once
#include "app/framework/FixStringT.h"
#include "app/framework/TimeStampT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class CoordinateAdgC;
class DateAdgC;
class DistanceAdgC;
class HeightTransferModelC;
class PointNoAdgC;
class SoftkeysAdgC;
class StringAdgC;
class TimeAdgC;

// The coordinate view (5075) of the point id given, over the target dialog:
// the current target's coordinates, source and record time when the id is
// the current target's, else nothing. 5084, escape and enter close it.
class HgtCoordViewDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 5075;
    static constexpr std::int16_t SOFTKEY_BAR = 5083;
    static constexpr std::int16_t KEY_CLOSE = 5084;

    HgtCoordViewDlgC(const FixStringT& pointId, HeightTransferModelC& model);
    ~HgtCoordViewDlgC() override;
    HgtCoordViewDlgC(const HgtCoordViewDlgC&) = delete;
    HgtCoordViewDlgC& operator=(const HgtCoordViewDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;

    double getHeight() const { return m_values[2]; }

private:
    void close(CommandC*& command);

    HeightTransferModelC& m_model;
    FixStringT m_pointId;
    FixStringT m_source;
    double m_values[3];
    TimeStampT m_time;
    UserCmdC m_command;
    PointNoAdgC* m_pointField;
    StringAdgC* m_sourceField;
    CoordinateAdgC* m_coordinateFields[2];
    DistanceAdgC* m_heightField;
    DateAdgC* m_dateField;
    TimeAdgC* m_timeField;
    SoftkeysAdgC* m_softkeys;
};
