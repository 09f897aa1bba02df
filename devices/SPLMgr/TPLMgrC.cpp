#include "devices/SPLMgr/TPLMgrC.h"

#include "devices/SystemUtility/UnitConversionIC.h"
#include "platform/CoreTypes.h"

#include <atomic>
#include <cmath>
#include <cstring>

namespace
{
std::atomic<TPLMgrC*> g_TPLMgrInstance{nullptr};
// The highest stamp a destroyed pool gave; a new pool counts on from it.
// 0 is before every write.
std::atomic<std::uint64_t> g_tplStampCount{0};

bool tplNeedsConversion(SPL_UNIT kind)
{
    return kind != SPL_UNIT_TEXT && kind != SPL_UNIT_NUMBER && kind != SPL_UNIT_NUMBER2;
}
} // namespace

TPLMgrC* TPLMgrC::getInstance()
{
    TPLMgrC* mgr = g_TPLMgrInstance.load();
    if (mgr == nullptr)
    {
        mgr = new TPLMgrC();
        g_TPLMgrInstance.store(mgr);
        TPLMgrIC::install(mgr);
    }
    return mgr;
}

void TPLMgrC::destroy()
{
    TPLMgrC* mgr = g_TPLMgrInstance.exchange(nullptr);
    if (mgr != nullptr)
    {
        if (TPLMgrIC::instance() == mgr)
            TPLMgrIC::install(nullptr);
        delete mgr;
    }
}

TPLMgrC::TPLMgrC() : m_stampCount(g_tplStampCount.load(std::memory_order_relaxed))
{
    stampAll();
}

TPLMgrC::~TPLMgrC()
{
    // A pool made later counts on past every stamp this one gave.
    std::uint64_t highest = g_tplStampCount.load(std::memory_order_relaxed);
    while (highest < m_stampCount &&
           !g_tplStampCount.compare_exchange_weak(highest, m_stampCount, std::memory_order_relaxed))
    {
    }
}

void TPLMgrC::stampEntry(unsigned short id)
{
    m_stamps[id].store(++m_stampCount, std::memory_order_relaxed);
}

void TPLMgrC::stampAll()
{
    m_wholeStamp.store(++m_stampCount, std::memory_order_relaxed);
}

std::uint64_t TPLMgrC::writeStamp() const
{
    return m_stampCount;
}

bool TPLMgrC::isUnchangedSince(std::uint64_t stamp, const unsigned short* ids, std::size_t count) const
{
    if (stamp == 0 || ids == nullptr || m_wholeStamp.load(std::memory_order_relaxed) > stamp)
        return false;
    for (std::size_t i = 0; i < count; ++i)
    {
        const unsigned short id = ids[i];
        if (id >= ENTRY_COUNT || m_stamps[id].load(std::memory_order_relaxed) > stamp)
            return false;
        // getData hands the text out, and it can be written through.
        if (m_textLent[id] && std::memcmp(m_entries[id].text, m_writtenTexts[id].data(), sizeof m_entries[id].text) != 0)
            return false;
    }
    return true;
}

bool TPLMgrC::init()
{
    stampAll();
    for (unsigned short id = 0; id < ENTRY_COUNT; ++id)
    {
        m_entries[id] = EntryT{};
        m_entries[id].id = id;
        m_entries[id].kind = SPL_UNIT_COORDINATE;
    }
    m_writtenTexts = {};
    m_allWritten = true;
    return true;
}

short TPLMgrC::getData(unsigned short id, char*& text, double& display, double& system, SPL_UNIT& kind,
                       char& precision)
{
    return readEntry(id, text, display, system, kind, precision, nullptr, false);
}

short TPLMgrC::getDataWith(unsigned short id, char*& text, double& display, double& system, SPL_UNIT& kind,
                           char& precision, UnitConversionIC::StatusReadsT& reads)
{
    return reads.lengthsAsSystem ? readEntry(id, text, display, system, kind, precision, &reads, true)
                                 : readEntry(id, text, display, system, kind, precision, &reads, false);
}

void TPLMgrC::getDataWithEach(const unsigned short* ids, std::size_t count, EntryReadT* out,
                              UnitConversionIC::StatusReadsT& reads)
{
    // readEntry for each in one call (a GSI line reads each of its words):
    // an entry held here sets all values, one out of range none.
    for (std::size_t i = 0; i < count; ++i)
    {
        EntryReadT& r = out[i];
        r.text = nullptr;
        r.kind = SPL_UNIT_TEXT;
        r.precision = 0;
        if (i > 0)
        {
            r.display = out[i - 1].display;
            r.system = out[i - 1].system;
        }
        r.rc = readEntry(ids[i], r.text, r.display, r.system, r.kind, r.precision, &reads, reads.lengthsAsSystem);
    }
}

short TPLMgrC::readEntry(unsigned short id, char*& text, double& display, double& system, SPL_UNIT& kind,
                         char& precision, UnitConversionIC::StatusReadsT* reads, bool lengthsAsSystem)
{
    if (id >= ENTRY_COUNT)
        return DEV_RC_OUT_OF_RANGE;
    EntryT& e = m_entries[id];
    kind = e.kind;
    precision = char(e.precision);
    system = e.value;
    short rc = DEV_RC_OK;
    if (!tplNeedsConversion(e.kind) || !isValidDouble(e.value) ||
        (lengthsAsSystem && (e.kind == SPL_UNIT_DISTANCE || e.kind == SPL_UNIT_COORDINATE)))
    {
        display = e.value;
    }
    else if (UnitConversionIC* conv = UnitConversionIC::instance())
    {
        double out = e.value;
        rc = reads != nullptr ? conv->convertSystemToMmiWith(id, e.value, e.kind, *reads, out)
                              : conv->convertSystemToMmi(id, e.value, e.kind, out, false);
        display = out;
    }
    else
    {
        // Without the unit conversions only system units can be given.
        display = e.value;
        rc = DEV_RC_FAILED;
    }
    if (e.kind == SPL_UNIT_TEXT)
    {
        text = e.text;
        m_textLent[id] = true;
    }
    return rc;
}

short TPLMgrC::getSystemData(unsigned short id, char*& text, double& system, SPL_UNIT& kind, char& precision)
{
    if (id >= ENTRY_COUNT)
        return DEV_RC_OUT_OF_RANGE;
    const EntryT& e = m_entries[id];
    if (tplNeedsConversion(e.kind) && isValidDouble(e.value))
    {
        // Only the conversion knows whether it fails: getData's code.
        double display = 0.0;
        return getData(id, text, display, system, kind, precision);
    }
    kind = e.kind;
    precision = char(e.precision);
    system = e.value;
    if (e.kind == SPL_UNIT_TEXT)
    {
        text = m_entries[id].text;
        m_textLent[id] = true;
    }
    return DEV_RC_OK;
}

__attribute__((always_inline)) inline short TPLMgrC::writeEntry(unsigned short id, const char* text, double value,
                                                                SPL_UNIT kind, char precision, bool fromDisplay)
{
    const short admitted = admitNumber(id, value, kind, precision);
    if (admitted != DEV_RC_OK)
        return admitted;
    EntryT& e = m_entries[id];
    if (kind == SPL_UNIT_TEXT)
    {
        // Copied by hand: the texts are short, and a call into the C library
        // for their length cost more than the copy (the exports write tens
        // of texts a record).
        char copy[sizeof e.text] = {};
        std::size_t length = 0;
        if (text != nullptr)
            for (; length < sizeof e.text && text[length] != '\0'; ++length)
                copy[length] = text[length];
        if (length > 17)
            return DEV_RC_INVALID;
        std::memcpy(e.text, copy, sizeof e.text);
        std::memcpy(m_writtenTexts[id].data(), copy, sizeof e.text);
    }
    if (!fromDisplay)
    {
        e.value = value;
        return DEV_RC_OK;
    }
    if (!tplNeedsConversion(kind) || !isValidDouble(value))
    {
        e.value = value;
        return DEV_RC_OK;
    }
    UnitConversionIC* conv = UnitConversionIC::instance();
    if (conv == nullptr)
    {
        // A display value cannot become a system value without the conversions.
        e.value = INVALID_DOUBLE;
        return DEV_RC_FAILED;
    }
    double out = INVALID_DOUBLE;
    short rc = conv->convertMmiToSystem(id, value, kind, out);
    e.value = out;
    return rc;
}

short TPLMgrC::setData(unsigned short id, const char* text, double value, SPL_UNIT kind, char precision,
                       bool fromDisplay)
{
    return writeEntry(id, text, value, kind, precision, fromDisplay);
}

short TPLMgrC::setEach(const EntryWriteT* entries, std::size_t count)
{
    // A record's rows in one call: the call a row cost about a third of
    // its write.
    for (std::size_t i = 0; i < count; ++i)
    {
        const EntryWriteT& e = entries[i];
        if (const short rc = writeEntry(e.id, e.text, e.value, e.kind, e.precision, false))
            return rc;
    }
    return DEV_RC_OK;
}

short TPLMgrC::setNumbers(const unsigned short* ids, const double* values, std::size_t count, SPL_UNIT kind,
                          char precision)
{
    // A text kind copies texts: setData's way.
    if (kind == SPL_UNIT_TEXT)
        return TPLMgrIC::setNumbers(ids, values, count, kind, precision);
    for (std::size_t i = 0; i < count; ++i)
    {
        // Taken once: the writes below could be to where they point, for
        // all the compiler knows, and it would read them again.
        const unsigned short id = ids[i];
        const double value = values[i];
        const short admitted = admitNumber(id, value, kind, precision);
        if (admitted != DEV_RC_OK)
            return admitted;
        m_entries[id].value = value;
    }
    return DEV_RC_OK;
}

short TPLMgrC::admitNumber(unsigned short id, double value, SPL_UNIT kind, char precision)
{
    if (id >= ENTRY_COUNT)
        return DEV_RC_OUT_OF_RANGE;
    // A value that is not finite never enters a pool (the missing value is
    // the invalid one, which is finite).
    if (!std::isfinite(value))
        return DEV_RC_INVALID;
    noteWritten(id);
    stampEntry(id);
    EntryT& e = m_entries[id];
    e.kind = kind;
    e.precision = int8_t(precision);
    return DEV_RC_OK;
}

void TPLMgrC::noteWritten(unsigned short id)
{
    if (m_allWritten || m_isWritten[id])
        return;
    if (m_writtenCount >= ENTRY_COUNT)
    {
        m_allWritten = true;
        return;
    }
    m_isWritten[id] = true;
    m_written[m_writtenCount++] = id;
}

short TPLMgrC::clean()
{
    if (m_allWritten)
    {
        for (EntryT& e : m_entries)
            e = EntryT{};
        m_writtenTexts = {};
        stampAll();
    }
    else
    {
        for (unsigned short i = 0; i < m_writtenCount && i < ENTRY_COUNT; ++i)
        {
            m_entries[m_written[i]] = EntryT{};
            m_writtenTexts[m_written[i]] = {};
            stampEntry(m_written[i]);
        }
    }
    for (unsigned short i = 0; i < m_writtenCount && i < ENTRY_COUNT; ++i)
        m_isWritten[m_written[i]] = false;
    m_writtenCount = 0;
    m_allWritten = false;
    return DEV_RC_OK;
}
