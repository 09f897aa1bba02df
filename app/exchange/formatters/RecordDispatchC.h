#pragma once
#include <cstdint>

#include "app/storage/FSRecordRefT.h"

class FSFieldbookItemC;
class FSItemC;

// What the export learns of one record of a job.
struct FormattedRecordT
{
    // The formatter's result: 0 its values are in the pool; 10 skipped (a
    // record that does not load, is flagged or is not exported) or a row the
    // formatter could not write; otherwise the pool's code.
    short result = 10;
    // The record's block is printed (result 0 and a kind that prints): the
    // job, coding schemes and offsets are formatted and not printed.
    bool printed = false;
    // RECORD_KIND, the key of the format's block and of the GSI word list.
    std::int32_t kind = 0;
    // The GSI word list where it is not the kind's (a point with
    // coordinates only, printed among the measurements); 0 the kind's.
    std::int32_t gsiWords = 0;
    // The GSI section mark, '&' standing for the mask digit; nullptr none.
    const char* mark = nullptr;
    std::int32_t appId = -1;
    std::uint8_t itemType = 0;
};

// The master table of the record formatters: for each item type of a job
// the record class, its formatter and the kind it prints under, with the
// special cases of orientation targets, thematic codes, measurements and the
// offsets that reach exactly one measurement. One object per export, as it
// keeps that offset state and the block counters of the job record.
class RecordDispatchC
{
public:
    // Loads the record and publishes its values (GSI mode: the GSI format is
    // selected).
    FormattedRecordT format(const FSRecordRefT& ref, bool gsiMode);
    // The formatter of a loaded record, by its item type.
    FormattedRecordT formatLoaded(FSItemC& item, bool gsiMode);
    // The same for a record known to be a fieldbook item (a measurement the
    // export loaded itself): without asking the record's class at run time.
    FormattedRecordT formatLoaded(FSFieldbookItemC& item, bool gsiMode);
    void setBlockCounters(double counterA, double counterB)
    {
        m_counterA = counterA;
        m_counterB = counterB;
    }

    // The kind the master table names for an item type; 0 for a type not
    // exported.
    static std::int32_t kindOfItemType(std::uint8_t itemType);

private:
    // fieldbook: the item as a fieldbook item, null when it is none.
    FormattedRecordT formatLoadedAs(FSItemC& item, FSFieldbookItemC* fieldbook, bool gsiMode);

    enum OffsetStateT
    {
        OFFSET_NONE = 0,
        OFFSET_PENDING = 1,
        OFFSET_USED = 2,
    };
    OffsetStateT m_offsetState = OFFSET_NONE;
    double m_counterA = 0.0;
    double m_counterB = 0.0;
};
