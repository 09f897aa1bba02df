#pragma once
#include "devices/interface/DunvTypes.h"
#include "devices/interface/ProviderSlot.h"
#include "devices/SystemUtility/UnitConversionIC.h"

#include <cstddef>
#include <cstdint>

// The temporary measurement-data pool (ids 0 to 1,399).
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
