#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/TimeStampT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/storage/FSRecordRefT.h"

class CoordinateAdgC;
class DateAdgC;
class DistanceAdgC;
class PointNoAdgC;
class SoftkeysAdgC;
class StringAdgC;
class TimeAdgC;
class UserDlgCmdC;

// The stored coordinates of the point a measuring dialog shows: read from
// the job only when asked and only when the record holds the expected id;
// otherwise the expected id without coordinates. Escape, Enter and its
// softkey close it.
class RliCoordViewDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 5800;
    static constexpr std::int16_t CLOSE_SOFTKEY = 5809;

    RliCoordViewDlgC(const FixStringT& expectedId, const FSRecordRefT& ref, bool read);
    ~RliCoordViewDlgC() override;
    RliCoordViewDlgC(const RliCoordViewDlgC&) = delete;
    RliCoordViewDlgC& operator=(const RliCoordViewDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;

    const FixStringT& shownId() const { return m_id; }
    double easting() const { return m_east; }
    double northing() const { return m_north; }
    double height() const { return m_height; }
    const FixStringT& sourceText() const { return m_source; }

private:
    void close(CommandC*& command);

    FixStringT m_expected;
    FSRecordRefT m_ref;
    bool m_read;
    FixStringT m_id;
    FixStringT m_source;
    double m_east;
    double m_north;
    double m_height;
    TimeStampT m_stamp;
    UserDlgCmdC* m_closeCommand;
    PointNoAdgC* m_idField;
    StringAdgC* m_sourceField;
    CoordinateAdgC* m_eastField;
    CoordinateAdgC* m_northField;
    DistanceAdgC* m_heightField;
    DateAdgC* m_dateField;
    TimeAdgC* m_timeField;
    SoftkeysAdgC* m_softkeys;
};
