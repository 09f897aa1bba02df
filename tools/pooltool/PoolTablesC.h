#pragma once
#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

// The readable tables of the default pools, read into pool images: the
// status table (id default maximum flags comment) into the status pool's
// records, the system and factory value tables (id unit precision flags
// default comment) into theirs. A malformed row is not written; every fault
// is kept as a line "file:line: reason" in the order found.
class PoolTablesC
{
public:
    enum TableT
    {
        STATUS,  // status.txt: the status pool
        SYSTEM,  // sysvalues.txt: the system values
        FACTORY, // factory.txt: the factory values
        DATAFLASH, // dataflash.txt: the data flash of a new instrument
    };

    // The rows of the table read from in (named file in the faults) into
    // image, a zeroed image of imageSize(table) bytes (the data flash: all
    // 0xFF, erased); false when a row is malformed.
    bool read(TableT table, std::istream& in, const std::string& file, std::vector<std::uint8_t>& image);
    // The faults found so far, each line ending in '\n'.
    const std::string& faults() const { return m_faults; }

    static std::size_t imageSize(TableT table);
    // Puts the CRC-32 and a save counter of 0 into the image's tail.
    static void sealImage(TableT table, std::vector<std::uint8_t>& image);

private:
    struct RowT
    {
        std::string file;
        int line = 0;
        std::vector<std::string> fields; // the columns before the comment
        bool quoted = false;             // the last field was a quoted text
        std::string comment;
    };

    bool buildStatus(std::istream& in, const std::string& file, std::vector<std::uint8_t>& image);
    bool buildDataFlash(std::istream& in, const std::string& file, std::vector<std::uint8_t>& image);
    bool buildValues(std::istream& in, const std::string& file, bool factory, std::vector<std::uint8_t>& image);
    bool fail(const RowT& row, const std::string& reason);
    bool splitRow(const std::string& text, std::size_t count, RowT& row);
    bool readRows(std::istream& in, const std::string& file, std::size_t count, std::vector<RowT>& rows);
    bool parseInt(const RowT& row, const std::string& text, long low, long high, const char* what, long& out);
    bool parseFlags(const RowT& row, const std::string& text, const char* allowed, std::string& out);

    std::string m_faults;
};
