/*
 * Puts one table row's value into the temporary pool, or leaves it out when an earlier walk's
 * entry still stands there. The inline write in the header passes on what it does not handle
 * itself to writeRow, which asks isKept first and then picks the field writer by the value's kind.
 * Angles leave their split in the walk's own slots, so an angle row must come before the rows that
 * take its parts.
 */
#include "app/exchange/formatters/FieldTable.h"

#include "app/exchange/export/RecordFieldWriters.h"
#include "app/framework/FixStringT.h"
#include "devices/SPLMgr/TPLMgrIC.h"
#include "platform/CoreTypes.h"

bool FieldWalkC::isKept(unsigned short id, const FieldValueT& value) const
{
    if (m_keptSince == 0)
        return false;
    const TPLMgrIC* pool = TPLMgrIC::instance();
    if (pool == nullptr)
        return false;
    if (value.kind == FieldValueT::TEXT)
        return pool->isUnchangedSince(m_keptSince, &id, 1);
    if (value.kind == FieldValueT::TIME_STAMP && value.stamp != nullptr)
        return pool->isUnchangedSince(m_keptSince, FIELD_TIME_STAMP_ENTRIES,
                                      sizeof FIELD_TIME_STAMP_ENTRIES / sizeof FIELD_TIME_STAMP_ENTRIES[0]);
    return false;
}

short FieldWalkC::writeRow(const FieldRowT& row, const FieldValueT& value)
{
    // A redirected value changes the pool id only; splits stay under row.id, the id that partOf
    // has to name.
    const unsigned short id = value.writeTo != 0 ? value.writeTo : row.id;
    if (isKept(id, value))
        return FORMAT_OK;
    switch (value.kind)
    {
    case FieldValueT::NUMBER:
        // The split is made as the angle is written: its parts stand after it.
        if (row.gsiUnit == SPL_UNIT_ANGLE || value.split)
            keepSplit(row.id, value.number);
        return writeNumberValue(id, value.number, row.userUnit, row.gsiUnit, m_gsiMode);
    case FieldValueT::TEXT:
        return writeTextValue(id, value.text, false);
    case FieldValueT::TIME_STAMP:
        return writeTimeStamp(value.stamp, m_gsiMode);
    case FieldValueT::ANGLE_PART:
        for (int i = 0; i < m_splitCount; ++i)
            if (m_splits[i].row == value.angleRow && value.part >= 0 && value.part < 3)
                return writeNumberValue(id, m_splits[i].parts[value.part], row.userUnit, row.gsiUnit, m_gsiMode);
        return FORMAT_NO_RECORD;
    case FieldValueT::SKIP:
        return FORMAT_OK;
    case FieldValueT::UNKNOWN:
        break;
    }
    return FORMAT_NO_RECORD;
}

// A row written again reuses its slot. With four other rows held, a fifth angle is still written
// but not split, so its part rows end the walk with 10.
void FieldWalkC::keepSplit(unsigned short row, double angle)
{
    SplitT* slot = nullptr;
    for (int i = 0; i < m_splitCount; ++i)
        if (m_splits[i].row == row)
            slot = &m_splits[i];
    if (slot == nullptr)
    {
        if (m_splitCount == MAX_SPLITS)
            return;
        slot = &m_splits[m_splitCount++];
    }
    slot->row = row;
    splitAngle(angle, slot->parts[0], slot->parts[1], slot->parts[2]);
}

short publishBlockCounters(double counterA, double counterB, bool gsiMode)
{
    const short first = writeNumberValue(311, counterA, SPL_UNIT_NUMBER, SPL_UNIT_NUMBER, gsiMode);
    if (first != FORMAT_OK)
        return first;
    return writeNumberValue(312, counterB, SPL_UNIT_NUMBER, SPL_UNIT_NUMBER, gsiMode);
}

// The returned pointer is this object's own buffer, valid while the object lives and overwritten
// by the next assign.
const char* PoolTextT::assign(const FixStringT& from)
{
    if (!from.toNarrow(text, sizeof text))
        text[0] = '\0';
    return text;
}
