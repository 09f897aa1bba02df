/*
 * Turns a record kind and a mask status into two texts: a template listing the words of a GSI
 * line, and a section mark for the device services. Both start as a lookup in a constant table.
 * The template goes through GsiCutTallyC::scanLine into the caller's buffer, the mark to
 * devPrintDefinedFormat. Each path keeps its last built text per thread, so a run of records of
 * one kind skips the rebuild. A caller printing both for one record should read the status once
 * and pass it to each, so that they agree.
 */
#include "app/exchange/export/GsiWordLists.h"

#include <cstring>

#include "app/exchange/export/GsiCutTallyC.h"
#include "app/exchange/export/OutputChannel.h"
#include "app/framework/DevFacade.h"

namespace
{
const unsigned short GSI_MASK_STATUS = 135;
const char* const GSI_HEADER = "(\"\",\"GSI\")";

struct GsiWordListT
{
    int kind;
    // -1: every mask.
    int mask;
    const char* exportWords;
    const char* recordingWords;
};

// At most one row may match a given kind and mask, because buildGsiTemplate doesn't stop at its
// first hit and a later match would win. A kind may lack rows for some masks: the station has one
// for mask 2 only, so under 0 or 1 its template is the header alone.
const GsiWordListT GSI_WORD_LISTS[] = {
    {GSI_KIND_MEASUREMENT, 0, "ST196^1,ST139^1,ID11,ID21,ID22,ID31,ID51,ID87,ID88",
     "ST196^2,ID11,ID21,ID22,ID31,ID51,ID87,ID88"},
    {GSI_KIND_MEASUREMENT, 1, "ST196^1,ST139^1,ID11,ID21,ID22,ID31,ID81,ID82,ID83,ID87",
     "ST196^2,ID11,ID21,ID22,ID31,ID81,ID82,ID83,ID87"},
    {GSI_KIND_MEASUREMENT, 2, "ST196^1,ST139^1,ID11,ID21,ID22,ID31,ID51,ID87,ID81,ID82,ID83",
     "ST196^2,ID11,ID21,ID22,ID31,ID81,ID82,ID83"},
    {GSI_KIND_STATION, 2, "ST196^1,ID11,ID84,ID85,ID86,ID88", "ST196^2,ID11,ID84,ID85,ID86,ID88"},
    {GSI_KIND_CODE, -1, "ST196^1,ST139^1,ID41,ID42,ID43,ID44,ID45,ID46,ID47,ID48,ID49",
     "ST196^2,ST139^1,ID41,ID42,ID43,ID44,ID45,ID46,ID47,ID48,ID49"},
    {GSI_KIND_BACKSIGHT_MEASUREMENT, 2, "ST196^1,ST139^1,ID11,ID21,ID22,ID31,ID51,ID87", "ST196^2,ID11,ID21,ID22,ID31"},
    {GSI_KIND_ORIENTATION_TARGET, 2, "ST196^1,ID11,ID81,ID82,ID83", "ST196^2,ID11,ID81,ID82,ID83"},
    {GSI_KIND_TRAVERSE_TARGET, 2, "ST196^1,ST139^1,ID11,ID81,ID82,ID83", "ST196^2,ID11,ID81,ID82,ID83"},
    // Numbered as the measurements among which they stand.
    {GSI_KIND_POINT_COORDINATES, -1, "ST196^1,ST139^1,ID11,ID81,ID82,ID83", "ST196^2,ID11,ID81,ID82,ID83"},
    {GSI_KIND_POINT_PLAN, -1, "ST196^1,ST139^1,ID11,ID81,ID82", "ST196^2,ID11,ID81,ID82"},
    {GSI_KIND_POINT_HEIGHT, -1, "ST196^1,ST139^1,ID11,ID83", "ST196^2,ID11,ID83"},
    {GSI_KIND_POINT_ID, -1, "ST196^1,ST139^1,ID11", "ST196^2,ID11"},
};

struct GsiSectionMarkT
{
    int kind;
    // The last '&' is the place of the mask digit; a mark without '&', as for kind 0, is used
    // unchanged.
    const char* mark;
};

const GsiSectionMarkT GSI_SECTION_MARKS[] = {
    {0, "#----#"},
    {10, "#Meas&#"},
    {11, "#Stat&#"},
    {12, "#Code&#"},
    {13, "#Job&#"},
    {14, "#Coord&#"},
    {15, "#Residual&#"},
    {18, "#Corrections&#"},
    {19, "#OriResults&#"},
    {20, "#Results&#"},
    {21, "#OriResidual&#"},
    {24, "#Meas&#"},
    {33, "#Meas&#"},
    {34, "#Meas&#"},
    {83, "#COGO Stake Out Result&#"},
    {84, "#Distance-Offset Result&#"},
    {85, "#2Point-2X-2Y Result&#"},
    {86, "#Point-X-Y Result&#"},
    {87, "#Inverse Result&#"},
    {100, "#Chainage of Start Point&#"},
    {101, "#Measured Chainage &Offset&#"},
    {102, "#Entered Stakeout Parameters&#"},
    {103, "#Road Stakeout Result&#"},
    {104, "#Entered Curve Parameters&#"},
    {105, "#Entered Spiral Parameters&#"},
    {106, "#Reference Arc Radius&#"},
    {107, "#Reference Arc Results&#"},
    {108, "#Reference Arc StakePT&#"},
    {109, "#Reference Arc StakeARC&#"},
    {110, "#Reference Arc StakeCHORD&#"},
    {111, "#Reference Arc StakeANGLE&#"},
    {112, "#Entered COGO-Traverse&#"},
    {113, "#Entered COGO-Bearing-Bearing&#"},
    {114, "#Entered COGO-Bearing-Distance&#"},
    {115, "#Entered COGO-Distance-Distance&#"},
    {116, "#Entered COGO-Line-Line&#"},
    {117, "#Entered COGO-Distance-Offset&#"},
    {118, "#Entered COGO-Set Point by Dis-Off&#"},
    {119, "#Entered COGO-Extension&#"},
    {148, "#Road Stakeout Result&#"},
    {149, "#Road Slope Result&#"},
    {150, "#Entered Road Parameters&#"},
    {153, "#Meas&#"},
    {155, "#Ref. Line - Grid/Segment&#"},
    {157, "#COGO Plane Offset-Result&#"},
    {158, "#Ref Plane-Result&#"},
    {160, "#Remote Height-Result&#"},
};

// Appends the text to the buffer as far as it holds, always ended: what
// snprintf made of the template and the mark, without its format parsing
// for every record.
std::size_t appendBounded(char* buffer, std::size_t size, std::size_t at, const char* text)
{
    // The caller must pass a size above 0 and at below size, as the end mark is written
    // unconditionally. Text that doesn't fit is dropped silently: with size 4 and at 0, "ABCDE"
    // leaves "ABC" and returns 3, the place where the next append goes on.
    while (*text != '\0' && at + 1 < size)
        buffer[at++] = *text++;
    buffer[at] = '\0';
    return at;
}

// Ignores the mask on purpose: it separates a kind outside the table, which is refused, from a
// listed kind that merely has no words under the current mask.
bool gsiKindKnown(int kind)
{
    if (kind == GSI_KIND_NONE)
        return true;
    for (const GsiWordListT& list : GSI_WORD_LISTS)
        if (list.kind == kind)
            return true;
    return false;
}
} // namespace

int gsiCoordinatePointKind(bool hasPlan, bool hasHeight)
{
    // A point with a height but no plan gets kind 2073, whose export list ends in ID11,ID83, so
    // the plan words ID81 and ID82 aren't asked for.
    if (hasPlan)
        return hasHeight ? GSI_KIND_POINT_COORDINATES : GSI_KIND_POINT_PLAN;
    return hasHeight ? GSI_KIND_POINT_HEIGHT : GSI_KIND_POINT_ID;
}

short gsiMaskStatus()
{
    return devGetStatusOr(GSI_MASK_STATUS, 0);
}

int gsiMaskOf(short maskStatus)
{
    return maskStatus == 1 || maskStatus == 2 ? maskStatus : 0;
}

int currentGsiMask()
{
    return gsiMaskOf(gsiMaskStatus());
}

// Joins the header and the words with a comma: kind 2074 in the export variant gives
// ("","GSI"),ST196^1,ST139^1,ID11. The mask is compared as given, so callers normalise it with
// gsiMaskOf first. On false the buffer is left untouched.
bool buildGsiTemplate(int recordKind, bool exportVariant, int gsiMask, char* buffer, std::size_t size)
{
    if (buffer == nullptr || size == 0 || !gsiKindKnown(recordKind))
        return false;
    // Kind 0 names no word.
    const char* words = recordKind == GSI_KIND_NONE ? "@W127" : nullptr;
    for (const GsiWordListT& list : GSI_WORD_LISTS)
        if (list.kind == recordKind && (list.mask < 0 || list.mask == gsiMask))
            words = exportVariant ? list.exportWords : list.recordingWords;
    std::size_t at = appendBounded(buffer, size, 0, GSI_HEADER);
    if (words != nullptr)
    {
        at = appendBounded(buffer, size, at, ",");
        appendBounded(buffer, size, at, words);
    }
    return true;
}

short printGsiRecord(char* buffer, int recordKind, bool exportVariant)
{
    return printGsiRecord(buffer, recordKind, exportVariant, gsiMaskStatus());
}

short printGsiRecord(char* buffer, int recordKind, bool exportVariant, short maskStatus)
{
    // The template is the tables' text for the kind, variant and mask: the
    // one built last is kept for the same three (an export's records are
    // mostly of one kind).
    struct KeptTemplateT
    {
        bool built = false;
        int kind = 0;
        bool exportVariant = false;
        int mask = 0;
        char text[128] = {};
    };
    thread_local KeptTemplateT t_kept;
    KeptTemplateT& kept = t_kept;
    // Normalised before the comparison, so statuses 0 and 3 share one kept template.
    const int mask = gsiMaskOf(maskStatus);
    if (!kept.built || kept.kind != recordKind || kept.exportVariant != exportVariant || kept.mask != mask)
    {
        // Cleared before the rebuild and set again only after the key is stored, so a refused kind
        // can't leave an old text marked as valid.
        kept.built = false;
        if (!buildGsiTemplate(recordKind, exportVariant, mask, kept.text, sizeof kept.text))
            return GSI_NO_WORD_LIST;
        kept.kind = recordKind;
        kept.exportVariant = exportVariant;
        kept.mask = mask;
        kept.built = true;
    }
    // The codec's call takes a text it may change: a copy of the kept one.
    char formatTemplate[sizeof kept.text];
    std::memcpy(formatTemplate, kept.text, sizeof formatTemplate);
    // The buffer's size isn't passed in, so it must hold OUTPUT_LINE_SIZE bytes.
    return GsiCutTallyC::scanLine(formatTemplate, static_cast<unsigned short>(OUTPUT_LINE_SIZE), buffer);
}

namespace
{
bool buildSectionMarkWith(int recordKind, short maskStatus, char* buffer, std::size_t size)
{
    const char* mark = findSectionMark(recordKind);
    if (buffer == nullptr || size == 0 || mark == nullptr)
        return false;
    // The buffer should hold the whole mark: if its end were cut off, the search below could hit a
    // literal '&' instead.
    appendBounded(buffer, size, 0, mark);
    // The mask digit stands for the mark's last '&' (one mark has a literal one).
    if (char* amp = std::strrchr(buffer, '&'))
        *amp = static_cast<char>('0' + maskStatus);
    return true;
}
} // namespace

bool buildSectionMark(int recordKind, char* buffer, std::size_t size)
{
    return buildSectionMarkWith(recordKind, gsiMaskStatus(), buffer, size);
}

const char* findSectionMark(int recordKind)
{
    for (const GsiSectionMarkT& entry : GSI_SECTION_MARKS)
        if (entry.kind == recordKind)
            return entry.mark;
    return nullptr;
}

short printSectionMark(int recordKind)
{
    return printSectionMark(recordKind, gsiMaskStatus());
}

// The pointer returned is to this thread's kept text: a later call with another kind or status
// overwrites it, so copy it if it must last.
const char* sectionMarkWith(int recordKind, short maskStatus)
{
    // The mark built last, kept for the same kind and mask status: an
    // export's records are mostly of one kind.
    struct KeptMarkT
    {
        bool built = false;
        int kind = 0;
        short mask = 0;
        char text[64] = {};
    };
    thread_local KeptMarkT t_kept;
    KeptMarkT& kept = t_kept;
    // Keyed by the raw status, since that is what the digit shows; statuses 0 and 3 give different
    // marks.
    if (kept.built && kept.kind == recordKind && kept.mask == maskStatus)
        return kept.text;
    kept.built = false;
    if (!buildSectionMarkWith(recordKind, maskStatus, kept.text, sizeof kept.text))
        return nullptr;
    kept.kind = recordKind;
    kept.mask = maskStatus;
    kept.built = true;
    return kept.text;
}

short printSectionMark(int recordKind, short maskStatus)
{
    const char* kept = sectionMarkWith(recordKind, maskStatus);
    if (kept == nullptr)
        return GSI_NO_WORD_LIST;
    // The device services take a text they may change: a copy of the kept one.
    char mark[64];
    // Copies the full array, not just the string, so this size must not exceed that of the kept
    // text in sectionMarkWith.
    std::memcpy(mark, kept, sizeof mark);
    return devPrintDefinedFormat(mark);
}
