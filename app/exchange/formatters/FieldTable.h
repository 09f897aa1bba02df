#pragma once
#include <cstdint>

#include "app/exchange/export/RecordFieldWriters.h"
#include "devices/interface/DunvTypes.h"

class FixStringT;
class TimeStampT;

// The mechanism every record formatter shares: a constant table of rows
// ended by id 0, and one walk that writes each row's value into the
// temporary pool through the field writers, with the row's two unit
// columns, and stops at the first write that fails. The formatter's own
// switch says, row by row, what value the row takes.

// Results: 0 every row written; 10 no record or a row the switch does not
// know; otherwise the pool's code of the first failed write (2 a text over
// 17 characters, 5 an id the pool does not hold).
inline constexpr short FORMAT_OK = 0;
inline constexpr short FORMAT_NO_RECORD = 10;
// The row that writes the record's time stamp as entries 111 to 124.
inline constexpr unsigned short FIELD_TIME_STAMP_ROW = 2069;

struct FieldRowT
{
    unsigned short id;
    // Stored with a number for a user format: 0 text, 3 a plain number, 4 a
    // quantity in system units the format converts.
    SPL_UNIT userUnit;
    // Stored with a number for GSI output: 1 angle, 2 distance, 5 coordinate,
    // 6 temperature, 7 pressure, 3 and 4 without a unit.
    SPL_UNIT gsiUnit;
};

// Rows as the tables write them: a text row (0,0), a number row with its
// (user unit kind, GSI unit), the time-stamp row and the end row.
constexpr FieldRowT fieldText(unsigned short id)
{
    return {id, SPL_UNIT_TEXT, SPL_UNIT_TEXT};
}
constexpr FieldRowT fieldNumber(unsigned short id, int userUnit, int gsiUnit)
{
    return {id, static_cast<SPL_UNIT>(userUnit), static_cast<SPL_UNIT>(gsiUnit)};
}
inline constexpr FieldRowT FIELD_TIME_STAMP = {FIELD_TIME_STAMP_ROW, SPL_UNIT_NUMBER, SPL_UNIT_NUMBER};
inline constexpr FieldRowT FIELD_END = {0, SPL_UNIT_TEXT, SPL_UNIT_TEXT};

// What the switch answers for one row.
struct FieldValueT
{
    enum KindT : std::uint8_t
    {
        NUMBER,
        TEXT,
        TIME_STAMP,
        // One part (0 degrees, 1 minutes, 2 seconds) of the split of an angle
        // row written earlier in the same walk.
        ANGLE_PART,
        // Not written in this mode; the walk goes on.
        SKIP,
        UNKNOWN,
    };
    KindT kind = UNKNOWN;
    double number = 0.0;
    const char* text = nullptr;
    const TimeStampT* stamp = nullptr;
    // The id written instead of the row's (a GSI word id); 0 the row's.
    unsigned short writeTo = 0;
    unsigned short angleRow = 0;
    int part = 0;
    // An angle whose row has no angle unit for GSI: split all the same.
    bool split = false;

    static FieldValueT value(double v, unsigned short to = 0)
    {
        FieldValueT f;
        f.kind = NUMBER;
        f.number = v;
        f.writeTo = to;
        return f;
    }
    static FieldValueT angle(double v)
    {
        FieldValueT f = value(v);
        f.split = true;
        return f;
    }
    static FieldValueT textOf(const char* t, unsigned short to = 0)
    {
        FieldValueT f;
        f.kind = TEXT;
        f.text = t;
        f.writeTo = to;
        return f;
    }
    static FieldValueT timeStamp(const TimeStampT& stamp)
    {
        FieldValueT f;
        f.kind = TIME_STAMP;
        f.stamp = &stamp;
        return f;
    }
    static FieldValueT partOf(unsigned short angleRow, int part)
    {
        FieldValueT f;
        f.kind = ANGLE_PART;
        f.angleRow = angleRow;
        f.part = part;
        return f;
    }
    static FieldValueT skip()
    {
        FieldValueT f;
        f.kind = SKIP;
        return f;
    }
    static FieldValueT unknown() { return FieldValueT(); }
};

// One walk over one table: keeps the splits of the angle rows written so far
// for the degree, minute and second rows that follow them.
//
// Rows kept: a walk that writes exactly the values a walk of the same rows
// wrote before the pool's write stamp `keptSince` (see TPLMgrIC) leaves out
// its text and time-stamp rows whose entries the pool shows unchanged since
// then; 0 writes every row. Number rows are always written (an angle's
// precision comes from the pool).
class FieldWalkC
{
public:
    explicit FieldWalkC(bool gsiMode, std::uint64_t keptSince = 0) : m_gsiMode(gsiMode), m_keptSince(keptSince) {}
    // Writes one row's value; the write's result (10 for UNKNOWN).
    short write(const FieldRowT& row, const FieldValueT& value)
    {
        // A text or a number that is no angle, to its own row, none kept:
        // most rows of a record, written here.
        if (m_keptSince == 0 && value.writeTo == 0)
        {
            if (value.kind == FieldValueT::TEXT)
                return writeTextValue(row.id, value.text, false);
            if (value.kind == FieldValueT::NUMBER && row.gsiUnit != SPL_UNIT_ANGLE && !value.split)
                return writeNumberValue(row.id, value.number, row.userUnit, row.gsiUnit, m_gsiMode);
        }
        return writeRow(row, value);
    }
    bool isGsiMode() const { return m_gsiMode; }

private:
    short writeRow(const FieldRowT& row, const FieldValueT& value);
    bool isKept(unsigned short id, const FieldValueT& value) const;

    static constexpr int MAX_SPLITS = 4;
    struct SplitT
    {
        unsigned short row;
        double parts[3];
    };
    void keepSplit(unsigned short row, double angle);

    bool m_gsiMode;
    std::uint64_t m_keptSince;
    SplitT m_splits[MAX_SPLITS] = {};
    int m_splitCount = 0;
};

// Walks the table from its first row to the end row (id 0), asking the
// switch for each row's value; stops at the first result other than 0.
template <class SwitchT>
short walkFieldTable(const FieldRowT* table, bool gsiMode, SwitchT&& valueOf, std::uint64_t keptSince = 0)
{
    FieldWalkC walk(gsiMode, keptSince);
    for (const FieldRowT* row = table; row->id != 0; ++row)
    {
        const short written = walk.write(*row, valueOf(row->id));
        if (written != FORMAT_OK)
            return written;
    }
    return FORMAT_OK;
}

// The walk of a stored record: 10 without one; the time-stamp row writes
// the record's stamp, every other row asks the switch.
template <class RecordT, class SwitchT>
short formatRecordRows(const RecordT* record, const FieldRowT* table, bool gsiMode, SwitchT&& valueOf,
                       std::uint64_t keptSince = 0)
{
    if (record == nullptr)
        return FORMAT_NO_RECORD;
    return walkFieldTable(
        table, gsiMode,
        [&](unsigned short id) {
            return id == FIELD_TIME_STAMP_ROW ? FieldValueT::timeStamp(record->getTimeStamp()) : valueOf(id);
        },
        keptSince);
}

// The point group (666 id, 667 to 669 easting, northing, height, 670 code)
// and the delta group (639 to 641, no time stamp) that records of several
// families write alike.
inline constexpr FieldRowT POINT_GROUP_ROWS[] = {
    fieldText(666), fieldNumber(667, 4, 5), fieldNumber(668, 4, 5), fieldNumber(669, 4, 5), fieldText(670),
    FIELD_TIME_STAMP, FIELD_END,
};
inline constexpr FieldRowT DELTA_GROUP_ROWS[] = {
    fieldNumber(639, 4, 2), fieldNumber(640, 4, 2), fieldNumber(641, 4, 2), FIELD_END,
};

template <class RecordT>
short formatPointGroup(const RecordT* record, const char* pointId, double easting, double northing, double height,
                       const char* code, bool gsiMode)
{
    return formatRecordRows(record, POINT_GROUP_ROWS, gsiMode, [&](unsigned short id) {
        switch (id)
        {
        case 666:
            return FieldValueT::textOf(pointId);
        case 667:
            return FieldValueT::value(easting);
        case 668:
            return FieldValueT::value(northing);
        case 669:
            return FieldValueT::value(height);
        case 670:
            return FieldValueT::textOf(code);
        default:
            return FieldValueT::unknown();
        }
    });
}

template <class RecordT>
short formatDeltaGroup(const RecordT* record, double easting, double northing, double height, bool gsiMode)
{
    return formatRecordRows(record, DELTA_GROUP_ROWS, gsiMode, [&](unsigned short id) {
        switch (id)
        {
        case 639:
            return FieldValueT::value(easting);
        case 640:
            return FieldValueT::value(northing);
        case 641:
            return FieldValueT::value(height);
        default:
            return FieldValueT::unknown();
        }
    });
}

// Block counters A and B of the export into 311 and 312, plain numbers.
short publishBlockCounters(double counterA, double counterB, bool gsiMode);

// A language or made text for the pool, in a buffer larger than the pool's
// 17 characters: a longer text reaches the pool whole and the pool refuses
// it (2) instead of the text being cut or overrunning.
struct PoolTextT
{
    char text[64] = {};
    // The text narrowed; empty when it holds a character above 255.
    const char* assign(const FixStringT& from);
};
