/*
 * Checks column layouts, maps stored unit and separator values to list items, and joins column
 * texts into a preview line. Layouts are plain arrays of column codes in which 0 marks an unused
 * column. The helpers keep no state of their own; only applyUnitForSession changes anything beyond
 * its arguments, first the data manager's restore list and then the device status.
 */
#include "app/data/manager/DamAsciLayout.h"

#include "app/data/manager/DamApplC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/QuillIC.h"
#include "app/online/PoolRestoreEntryT.h"

namespace dam_ascii
{
namespace
{
// Indexed by column code; buildPreview skips code 0, so the first entry is never loaded.
const TEXT_ID PREVIEW_TEXTS[LAST_MINING_CODE + 1] = {0, 231, 15354, 15355, 15356, 235, 236, 237, 238};
const char16_t SEPARATOR_CHARACTERS[SEPARATORS] = {u',', u' ', u'\t', u';'};

bool contains(const int* columns, int count, int code)
{
    for (int i = 0; i < count; ++i)
        if (columns[i] == code)
            return true;
    return false;
}
} // namespace

bool hasRepeat(const int* columns, int count)
{
    for (int i = 0; i < count; ++i)
        for (int j = i + 1; j < count; ++j)
            if (columns[i] != 0 && columns[i] == columns[j])
                return true;
    return false;
}

bool isLayoutValid(const int* columns, int count, int repeatColumns, bool exportRules, bool mining)
{
    if (!contains(columns, count, 1))
        return false;
    const bool easting = contains(columns, count, 2);
    const bool northing = contains(columns, count, 3);
    const bool height = contains(columns, count, 4);
    // Both coordinates, with or without height, or height alone: codes 1,2,3 and 1,4 pass, 1,2,4
    // fails.
    if (!((easting && northing) || (!easting && !northing && height)))
        return false;
    if (exportRules)
    {
        if (contains(columns, count, 6) && !contains(columns, count, 5))
            return false;
        if (!mining && (contains(columns, count, 7) || contains(columns, count, 8)))
            return false;
    }
    // The smaller bound keeps the scan inside the array when repeatColumns exceeds count.
    return !hasRepeat(columns, repeatColumns < count ? repeatColumns : count);
}

std::uint16_t unitItemOf(short unit)
{
    if (unit <= 0 || unit > 7)
        return 0;
    // Odd values share item 1 and even ones item 2, so 5 gives 1 and 6 gives 2.
    return (unit % 2) != 0 ? 1 : 2;
}

std::uint16_t separatorItemOf(short code)
{
    return code >= 1 && code <= 3 ? static_cast<std::uint16_t>(code) : 0;
}

void buildPreview(const int* columns, int count, std::uint16_t separator, FixStringT& out)
{
    out.clear();
    // An index past the table falls back to the comma.
    const char16_t joiner = SEPARATOR_CHARACTERS[separator < SEPARATORS ? separator : 0];
    bool first = true;
    for (int i = 0; i < count; ++i)
    {
        const int code = columns[i];
        if (code <= 0 || code > LAST_MINING_CODE)
            continue;
        // Joining only between used columns means 1,0,2 yields two texts with one separator.
        if (!first)
            out.append(FixStringT(joiner));
        FixStringT text;
        text.loadText(PREVIEW_TEXTS[code]);
        out.append(text);
        first = false;
    }
}

void padWithBlanks(FixStringT& text, std::uint32_t width)
{
    // The second limit ends the loop when width exceeds what the text can hold.
    while (text.length() < width && text.length() < FixStringT::MAX_LENGTH)
        text.appendChar(' ');
}

bool hasMiningFields()
{
    return devHasProperty(static_cast<CSV::SensorTypePropertyT>(MINING_PROPERTY));
}

void applyUnitForSession(short pending, short found)
{
    if (pending == found)
        return;
    QuillIC* quill = QuillIC::instance();
    auto* manager = quill != nullptr ? dynamic_cast<DamApplC*>(quill->getTopApplication()) : nullptr;
    if (manager == nullptr)
        return;
    PoolRestoreEntryT entry;
    entry.kind = PoolRestoreEntryT::KIND_STATUS;
    entry.id = STATUS_DISTANCE_UNIT;
    entry.valueType = PoolRestoreEntryT::TYPE_SHORT;
    // A status already listed keeps the value it had before the first change.
    if (manager->getLayoutEntries().contains(entry) == 0 && manager->getLayoutEntries().add(entry, 1) == 0)
        return;
    // Reached only with the status listed; a failed add returns earlier and leaves the unit
    // unchanged.
    devSetStatus(STATUS_DISTANCE_UNIT, pending);
}
} // namespace dam_ascii
