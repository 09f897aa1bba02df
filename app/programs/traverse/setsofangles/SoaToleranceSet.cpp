/*
 * Keeps the nine limits as one entry of the code list and reads them back. Storing builds the new
 * entry, deletes those with the same code and inserts the new one; loading takes the first entry
 * that loads and has exactly this code. Both directions pair attribute position and role through
 * the code order of SoaLimitsT, so a change to that order would assign the values of already
 * stored sets to other limits.
 */
#include "app/programs/traverse/setsofangles/SoaToleranceSet.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/programs/traverse/setsofangles/SoaWorkDataC.h"
#include "app/services/IntMemoryFullDlgC.h"
#include "app/storage/FSCodelistC.h"
#include "app/storage/FSCodelistIteratorC.h"
#include "app/storage/FSReadWatchC.h"
#include "app/storage/FSStorageC.h"
#include "platform/DebugOutput.h"

namespace
{
constexpr int SOATOL_ATTRIBUTE_TYPE = 2;
constexpr int SOATOL_ATTRIBUTES = 8;
// Arc seconds, then metres, by role (VDif, VXDif, VDifC, MisCl, HzDiff,
// Hz2CDif, HzDifC, SdDif, SdDifC).
const double SOATOL_DEFAULTS[SoaLimitsT::COUNT] = {4.0, 10.0, 15.0, 8.0, 3.0, 13.0, 9.0, 0.002, 0.005};

// A whole text that is a finite number; nothing else.
bool soaTolParse(const char* text, double& value)
{
    if (text == nullptr || text[0] == '\0')
        return false;
    // strtod skips leading blanks, so " 4" is accepted, while "4 " and "4x" are refused because
    // the parse has to end at the closing zero. "1e999" gives infinity and is refused too.
    char* end = nullptr;
    const double parsed = std::strtod(text, &end);
    // Beyond the doubles reads as infinity: refused with it.
    if (end == text || *end != '\0' || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

// The refused text as a trace line may show it.
void soaTolPrintable(const char* text, char (&out)[FS_TEXT_CAPACITY])
{
    // Clearing the whole array supplies the closing zero, as the loop fills at most one character
    // less than the capacity.
    std::memset(out, 0, sizeof out);
    for (int i = 0; text != nullptr && text[i] != '\0' && i < FS_TEXT_CAPACITY - 1; ++i)
    {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        out[i] = c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
    }
}

// The references are collected before anything is deleted, so storeSoaToleranceSet does not remove
// records from under a running iterator. An empty list stands for no match and for a failed open
// alike.
std::vector<FSRecordRefT> soaTolStoredCodes()
{
    std::vector<FSRecordRefT> refs;
    FSCodelistIteratorC codes;
    codes.setWildcardMode(0);
    codes.setWrapAround(false);
    if (!codes.openWithPattern(SOA_TOLERANCE_CODE) || codes.getCount() <= 0)
        return refs;
    do
    {
        FSRecordRefT ref;
        codes.getCurrentRef(ref);
        if (ref.isValid())
            refs.push_back(ref);
    } while (codes.next());
    return refs;
}
} // namespace

double soaDefaultLimit(int role)
{
    return role >= 0 && role < SoaLimitsT::COUNT ? SOATOL_DEFAULTS[role] : INVALID_DOUBLE;
}

bool storeSoaToleranceSet(const SoaLimitsT& limits)
{
    FSCodelistC code;
    code.setCode(SOA_TOLERANCE_CODE);
    char text[32];
    for (int k = 0; k < SOATOL_ATTRIBUTES; ++k)
    {
        code.setAttributeName(k, SoaLimitsT::nameInCodeOrder(k));
        std::snprintf(text, sizeof text, "%.10f", limits.values[SoaLimitsT::roleInCodeOrder(k)]);
        code.setAttributeValue(k, text);
        code.setAttributeType(k, SOATOL_ATTRIBUTE_TYPE);
        code.setAttributeFlag(k, 0);
    }
    std::snprintf(text, sizeof text, "%.10f", limits.values[SoaLimitsT::SD_DIF_C]);
    code.setDescription(text);
    // The old set goes only together with the new one in place.
    FSStorageC* storage = FSStorageC::getInstance();
    const bool own = storage != nullptr && storage->transaction(FSStorageC::TRANSACTION_BEGIN);
    // An old set that could not be read may be there: no second one.
    const FSReadWatchC watch;
    bool deleted = true;
    for (const FSRecordRefT& ref : soaTolStoredCodes())
    {
        FSCodelistC old;
        // deleteStored comes first in the expression so that it runs for each old entry even after
        // one deletion failed. The comparison limits the deletion to entries with exactly this
        // code, whatever else the pattern walk returned.
        if (old.load(ref) && std::strcmp(old.getCode(), SOA_TOLERANCE_CODE) == 0)
            deleted = old.deleteStored() && deleted;
    }
    // Evaluated from left to right: the new code is inserted only after all deletions succeeded
    // and no read failed, since otherwise two sets could stand side by side.
    const bool stored = deleted && !watch.failed() && code.store();
    // Commit or rollback is sent only if the BEGIN above succeeded; a transaction that this call
    // did not begin is not ended here.
    if (own)
        storage->transaction(stored ? FSStorageC::TRANSACTION_COMMIT : FSStorageC::TRANSACTION_ROLLBACK);
    if (!stored)
    {
        IntMemoryFullDlgC box;
        box.run();
    }
    return stored;
}

void readSoaToleranceCode(const FSCodelistC& code, SoaLimitsT& limits)
{
    limits.clear();
    limits.writeNames();
    for (int k = 0; k < SoaLimitsT::COUNT; ++k)
    {
        const int role = SoaLimitsT::roleInCodeOrder(k);
        // Position 8, the ninth value, sits in the description because the attributes end at
        // position 7. SD_DIF_C therefore has to stay last in the code order, as the storing side
        // writes that role there.
        const char* text = k < SOATOL_ATTRIBUTES ? code.getAttributeValue(k) : code.getDescription();
        double value = 0.0;
        if (soaTolParse(text, value))
        {
            limits.values[role] = value;
            continue;
        }
        limits.values[role] = SOATOL_DEFAULTS[role];
        char shown[FS_TEXT_CAPACITY];
        soaTolPrintable(text, shown);
        plat::debugOutput("QELM", "SOA", "limit %s: stored text \"%s\" is not a number, default %g used",
                          SoaLimitsT::nameInCodeOrder(k), shown, SOATOL_DEFAULTS[role]);
    }
}

int loadSoaToleranceSet(SoaWorkDataC& workData)
{
    // An entry that does not load or has another code is passed over and the next one tried. If
    // none fits, setLimits is not called and the work data keeps the limits it had.
    for (const FSRecordRefT& ref : soaTolStoredCodes())
    {
        FSCodelistC code;
        if (!code.load(ref) || std::strcmp(code.getCode(), SOA_TOLERANCE_CODE) != 0)
            continue;
        SoaLimitsT limits;
        readSoaToleranceCode(code, limits);
        workData.setLimits(limits);
        return 1;
    }
    return 0;
}
