#pragma once
#include "devices/interface/DunvTypes.h"
#include "devices/interface/ProviderSlot.h"
#include "devices/SystemUtility/UnitConversionIC.h"

#include <cstddef>
#include <cstdint>

// The temporary measurement-data pool (ids 0 to 2,222).
class TPLMgrIC
{
public:
    virtual ~TPLMgrIC() = default;
    virtual short getData(unsigned short id, char*& text, double& display, double& system, SPL_UNIT& kind,
                          char& precision) = 0;
    // getData for a reader that uses the system value only: the same code
    // (a number whose display conversion fails still answers that failure),
    // the same text, system value, kind and precision; a pool may leave the
    // conversion out where its code cannot differ from 0.
    virtual short getSystemData(unsigned short id, char*& text, double& system, SPL_UNIT& kind, char& precision)
    {
        double display = 0.0;
        return getData(id, text, display, system, kind, precision);
    }
    // getData for a reader that reads many entries under the same settings
    // (the words of a GSI line): the same answers, the conversions' status
    // reads kept in reads (UnitConversionIC::convertSystemToMmiWith), and
    // where reads.lengthsAsSystem says so the conversion of length entries
    // (distances, coordinates) may be left out.
    virtual short getDataWith(unsigned short id, char*& text, double& display, double& system, SPL_UNIT& kind,
                              char& precision, UnitConversionIC::StatusReadsT& reads)
    {
        (void)reads;
        return getData(id, text, display, system, kind, precision);
    }
    // One entry's answer of getDataWithEach: the code and the values
    // getDataWith gave (no initial values: a reader's room for a line's
    // words is not cleared for every line; getDataWithEach sets them all).
    struct EntryReadT
    {
        short rc;
        char* text;
        double display;
        double system;
        SPL_UNIT kind;
        char precision;
    };
    // getDataWith for count entries in order, one call for all (the words
    // of a GSI line): out[i] answers ids[i] as getDataWith would, its text
    // null, kind text and precision 0 where the read does not set them, and
    // its display and system value those of the last answer before it that
    // was not DEV_RC_OUT_OF_RANGE (out[0]'s as given, for none).
    virtual void getDataWithEach(const unsigned short* ids, std::size_t count, EntryReadT* out,
                                 UnitConversionIC::StatusReadsT& reads)
    {
        double display = count > 0 ? out[0].display : 0.0;
        double system = count > 0 ? out[0].system : 0.0;
        for (std::size_t i = 0; i < count; ++i)
        {
            EntryReadT& r = out[i];
            r.text = nullptr;
            r.kind = SPL_UNIT_TEXT;
            r.precision = 0;
            r.display = display;
            r.system = system;
            r.rc = getDataWith(ids[i], r.text, r.display, r.system, r.kind, r.precision, reads);
            if (r.rc != DEV_RC_OUT_OF_RANGE)
            {
                display = r.display;
                system = r.system;
            }
        }
    }
    virtual short setData(unsigned short id, const char* text, double value, SPL_UNIT kind, char precision,
                          bool fromDisplay) = 0;
    virtual short clean() = 0;
    // Numbers of one kind and precision (system values) into several
    // entries in order, as setData one at a time would write them: stops at
    // the first write that fails and answers its code, 0 when all are
    // written. For the seven time-stamp entries every record writes.
    virtual short setNumbers(const unsigned short* ids, const double* values, std::size_t count, SPL_UNIT kind,
                             char precision)
    {
        for (std::size_t i = 0; i < count; ++i)
            if (const short rc = setData(ids[i], "", values[i], kind, precision, false))
                return rc;
        return 0;
    }
    // One write of setEach: setData's arguments (a system value, never a
    // display one).
    struct EntryWriteT
    {
        unsigned short id;
        SPL_UNIT kind;
        char precision;
        const char* text;
        double value;
    };
    // setData (fromDisplay false) for count entries in order, in one call
    // (the rows of a record): stops at the first write that fails and
    // answers its code, 0 when all are written.
    virtual short setEach(const EntryWriteT* entries, std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i)
        {
            const EntryWriteT& e = entries[i];
            if (const short rc = setData(e.id, e.text, e.value, e.kind, e.precision, false))
                return rc;
        }
        return 0;
    }

    // Write stamps, for a writer that writes the same values again and again
    // (the empty code of every uncoded measurement of an export): it takes
    // the stamp after its writes and next time leaves out the entries the
    // pool shows unchanged since. Every write or clean of an entry moves it
    // past all earlier stamps, and a text written through the pointer
    // getData hands out counts as a change. A pool without stamps answers 0
    // and "changed" always, so everything is written.
    virtual std::uint64_t writeStamp() const { return 0; }
    virtual bool isUnchangedSince(std::uint64_t stamp, const unsigned short* ids, std::size_t count) const
    {
        (void)stamp;
        (void)ids;
        (void)count;
        return false;
    }

    DUNV_PROVIDER_SLOT(TPLMgrIC)
};
