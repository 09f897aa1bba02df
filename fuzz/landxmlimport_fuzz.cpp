// LandXML comes from files and the serial line: the first byte picks the
// conflict mode and how the text is handed in, the rest is handed to the
// point reader line by line (each line a chunk, as the serial line hands
// them) or in pieces of a length the first byte gives, cut anywhere (as the
// import dialog hands a line longer than its buffer), then the end of the
// input; the stored points are rolled back after the input.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzFixJob.h"
#include "app/exchange/fixpoints/ImportTransactionC.h"
#include "app/exchange/landxml/XMLImportSerial.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzroot::startFixJob();
    if (size < 1)
        return 0;
    std::int32_t mode = data[0] % 9;
    const bool pieces = (data[0] & 0x80) != 0;
    const std::size_t pieceLength = 1 + (data[0] >> 2) % 31;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    ImportTransactionC transaction;
    XMLImportSerial reader(fuzzroot::FIX_JOB);
    std::int32_t count = 0;
    char conflict[17] = {};
    std::size_t at = 0;
    while (at <= text.size())
    {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        else if (pieces)
            ++end; // the line end is the piece's own
        if (pieces && end - at > pieceLength)
            end = at + pieceLength;
        const std::string line = fuzzroot::lineOf(reinterpret_cast<const uint8_t*>(text.data() + at), end - at);
        // A conflict is answered once the way the first byte says, as an
        // operator would, and the same line handed in again.
        const std::int32_t result = pieces ? reader.importPart(line.c_str(), count, mode, conflict)
                                           : reader.importLine(line.c_str(), count, mode, conflict);
        if (result == 24)
        {
            std::int32_t answer = data[0] / 9 % 8;
            if (pieces)
                reader.importPart(line.c_str(), count, answer, conflict);
            else
                reader.importLine(line.c_str(), count, answer, conflict);
        }
        at = pieces ? end : end + 1;
        if (pieces && at == text.size())
            break;
    }
    reader.endOfInput();
    return 0;
}
