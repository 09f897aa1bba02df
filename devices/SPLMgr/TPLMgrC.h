#pragma once
#include "devices/SPLMgr/TPLMgrIC.h"

#include <array>
#include <atomic>
#include <cstdint>

// The temporary measurement-data pool: entries 0 to 2,222 (the exchange
// formats write ids that high), in which the exporting code places the
// values of one record before formatting it. No lock: each call reads or
// writes one entry.
class TPLMgrC : public TPLMgrIC
{
public:
    static constexpr unsigned short ENTRY_COUNT = 2223;

    // Created on first call and installed as the temporary-pool provider.
    static TPLMgrC* getInstance();
    static void destroy();

    bool init();
    short getData(unsigned short id, char*& text, double& display, double& system, SPL_UNIT& kind,
                  char& precision) override;
    short getSystemData(unsigned short id, char*& text, double& system, SPL_UNIT& kind, char& precision) override;
    short getDataWith(unsigned short id, char*& text, double& display, double& system, SPL_UNIT& kind,
                      char& precision, UnitConversionIC::StatusReadsT& reads) override;
    void getDataWithEach(const unsigned short* ids, std::size_t count, EntryReadT* out,
                         UnitConversionIC::StatusReadsT& reads) override;
    short setData(unsigned short id, const char* text, double value, SPL_UNIT kind, char precision,
                  bool fromDisplay) override;
    short clean() override;
    short setNumbers(const unsigned short* ids, const double* values, std::size_t count, SPL_UNIT kind,
                     char precision) override;
    short setEach(const EntryWriteT* entries, std::size_t count) override;
    std::uint64_t writeStamp() const override;
    bool isUnchangedSince(std::uint64_t stamp, const unsigned short* ids, std::size_t count) const override;

private:
    struct EntryT
    {
        uint16_t id = 0;
        SPL_UNIT kind = SPL_UNIT_TEXT;
        char text[18] = {};
        double value = 0.0;
        int8_t precision = 0;
    };

    TPLMgrC();
    ~TPLMgrC() override;

    // getData; reads: getDataWith's, or none; lengthsAsSystem: theirs
    // (given apart so that each caller's reads are made for it).
    short readEntry(unsigned short id, char*& text, double& display, double& system, SPL_UNIT& kind,
                    char& precision, UnitConversionIC::StatusReadsT* reads, bool lengthsAsSystem);

    // setData; setEach's writes are this with fromDisplay false.
    short writeEntry(unsigned short id, const char* text, double value, SPL_UNIT kind, char precision,
                     bool fromDisplay);
    // The checks and bookkeeping every number written passes: the entry's
    // kind and precision set, written and stamped; else why not.
    short admitNumber(unsigned short id, double value, SPL_UNIT kind, char precision);
    void noteWritten(unsigned short id);
    void stampEntry(unsigned short id);
    void stampAll();

    std::array<EntryT, ENTRY_COUNT> m_entries{};
    // The entries written since the last clean, so that a clean (the
    // importers clean per line) resets those rather than the whole pool.
    // m_allWritten: every entry may differ from a clean one (after init).
    std::array<uint16_t, ENTRY_COUNT> m_written{};
    std::array<bool, ENTRY_COUNT> m_isWritten{};
    unsigned short m_writtenCount = 0;
    bool m_allWritten = true;
    // Write stamps: each entry's latest, and the latest change of all
    // entries at once (construction, init, a whole clean). The pool counts
    // its own stamps (a plain count: its writers are not concurrent, the
    // written list is not either) on from the highest any pool destroyed
    // before it gave, so that a pool made anew where an old one stood never
    // answers for the old one's.
    std::uint64_t m_stampCount = 0;
    std::array<std::atomic<std::uint64_t>, ENTRY_COUNT> m_stamps{};
    // Each entry's text as last written here: a text written through the
    // pointer getData hands out differs from it.
    std::array<std::array<char, sizeof EntryT::text>, ENTRY_COUNT> m_writtenTexts{};
    // Entries whose text pointer getData or getSystemData has handed out,
    // for the pool's life (a pointer stays usable across cleans): only
    // their texts can differ from m_writtenTexts, so only theirs are
    // compared.
    std::array<bool, ENTRY_COUNT> m_textLent{};
    std::atomic<std::uint64_t> m_wholeStamp{0};
};
