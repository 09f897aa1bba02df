#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/TimeStampT.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/framework/UserDlgCmdC.h"
#include "app/storage/FSRecordRefT.h"

class CoordinateAdgC;
class DateAdgC;
class DistanceAdgC;
class PointNoAdgC;
class SoftkeysAdgC;
class StringAdgC;
class TimeAdgC;

// The stored coordinates of the point a measuring dialog located in the
// job, as the reference line and the road 2D programs show them: read only
// when asked and only when the record holds the expected id; otherwise the
// expected id without coordinates. The layout's fields are the nine ids
// after the dialog's: point id, coordinate source, easting, northing,
// height, date, time, the softkey bar and its one softkey. Escape, Enter
// and that softkey close it.
class RecordCoordViewDlgC : public UserDialogAdgC
{
public:
    ~RecordCoordViewDlgC() override;
    RecordCoordViewDlgC(const RecordCoordViewDlgC&) = delete;
    RecordCoordViewDlgC& operator=(const RecordCoordViewDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;

    const FixStringT& getShownId() const { return m_shownId; }
    double getEast() const { return m_east; }
    double getNorth() const { return m_north; }
    double getHeight() const { return m_height; }
    const FixStringT& getSourceText() const { return m_sourceText; }
    const TimeStampT& getTimeStamp() const { return m_stamp; }

protected:
    // recordTime: the record's date and time show; without it they stay
    // empty.
    RecordCoordViewDlgC(std::int16_t dialogId, const FixStringT& pointId, const FSRecordRefT& record, bool read,
                        bool recordTime);

private:
    void close(CommandC*& command);

    FixStringT m_pointId;
    FixStringT m_shownId;
    FixStringT m_sourceText;
    double m_east;
    double m_north;
    double m_height;
    TimeStampT m_stamp;
    FSRecordRefT m_record;
    bool m_read;
    bool m_recordTime;
    UserDlgCmdC m_closeCommand;
    std::int16_t m_closeSoftkey;
    PointNoAdgC* m_idField;
    StringAdgC* m_sourceField;
    CoordinateAdgC* m_eastField;
    CoordinateAdgC* m_northField;
    DistanceAdgC* m_heightField;
    DateAdgC* m_dateField;
    TimeAdgC* m_timeField;
    SoftkeysAdgC* m_softkeys;
};
