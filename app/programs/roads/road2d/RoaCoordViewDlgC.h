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

// Road 2D, dialog 16340: the coordinates of the located point as the job
// holds them (easting, northing, height, the record's date and time and
// where its coordinates come from); empty when the record found last is
// another point or none. ESC, ENTER and its softkey close it.
class RoaCoordViewDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 16340;
    static constexpr std::int16_t POINT_ID = 16341;
    static constexpr std::int16_t SOURCE = 16342;
    static constexpr std::int16_t EAST = 16343;
    static constexpr std::int16_t NORTH = 16344;
    static constexpr std::int16_t HEIGHT = 16345;
    static constexpr std::int16_t DATE = 16346;
    static constexpr std::int16_t TIME = 16347;
    static constexpr std::int16_t SOFTKEY_BAR = 16348;
    static constexpr std::int16_t BACK_SOFTKEY = 16349;

    RoaCoordViewDlgC(const FixStringT& pointId, const FSRecordRefT& record, bool read);
    ~RoaCoordViewDlgC() override;
    RoaCoordViewDlgC(const RoaCoordViewDlgC&) = delete;
    RoaCoordViewDlgC& operator=(const RoaCoordViewDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;

    double getEast() const { return m_east; }
    double getNorth() const { return m_north; }
    double getHeight() const { return m_height; }
    const FixStringT& getSourceText() const { return m_sourceText; }
    const TimeStampT& getTimeStamp() const { return m_stamp; }

private:
    static void close(CommandC*& command);

    FixStringT m_pointId;
    FixStringT m_shownId;
    FixStringT m_sourceText;
    double m_east;
    double m_north;
    double m_height;
    TimeStampT m_stamp;
    FSRecordRefT m_record;
    std::uint8_t m_read;
    UserDlgCmdC m_backCommand;
    PointNoAdgC* m_idField;
    StringAdgC* m_sourceField;
    CoordinateAdgC* m_eastField;
    CoordinateAdgC* m_northField;
    DistanceAdgC* m_heightField;
    DateAdgC* m_dateField;
    TimeAdgC* m_timeField;
    SoftkeysAdgC* m_softkeys;
};
