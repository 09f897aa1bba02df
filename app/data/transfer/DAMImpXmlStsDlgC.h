#pragma once
#include <cstdint>
#include <memory>

#include "app/data/transfer/DAMImpBaseStsDlgC.h"

class XMLImportSerial;

// The import of a LandXML file's points into a job, line by line through
// the LandXML reader, committed after every full batch. A document in UTF-16
// with its byte-order mark (either order) is read as the UTF-8 it holds. A
// file the reader rejects, one cut before its closing tag, one with a
// broken UTF-16 character or in UTF-16 without the mark imports nothing
// (state 8), and the box names the file, the cause and the line.
class DAMImpXmlStsDlgC : public DAMImpBaseStsDlgC
{
public:
    // Why a document imports nothing.
    enum FaultT : std::uint8_t
    {
        FAULT_NONE = 0,
        // Cut before its closing tag.
        FAULT_CUT = 1,
        // Text the reader cannot take as XML.
        FAULT_NO_XML = 2,
        // A UTF-16 character that is broken (an odd byte, a lone surrogate, U+0000).
        FAULT_UTF16 = 3,
        // A point needs a new id and none is free.
        FAULT_NO_ID = 4,
        // UTF-16 without its byte-order mark.
        FAULT_UTF16_NO_MARK = 5,
    };

    DAMImpXmlStsDlgC(const char* jobName, bool append);
    ~DAMImpXmlStsDlgC() override;

    std::uint8_t getFault() const { return m_fault; }
    std::uint32_t getFaultLine() const { return m_faultLine; }

protected:
    void runImport() override;
    std::int32_t showFailureBox(std::int32_t state) override;
    bool hasFaultCause(std::int32_t state) const override;

private:
    // One piece of a line (the whole line with its line end, or a part of
    // a longer one) through the reader; false when the import has to stop.
    bool importPart(const char* part, std::int32_t& mode, std::int32_t& count);
    // One line of a UTF-16 source as UTF-8, as readLine reads bytes: a line
    // fuller than the buffer goes on in the next call (ended false). 3 for
    // a broken character.
    short readUtf16Line(char* buffer, std::size_t capacity, bool& ended);
    // The next code unit; -1 at the end, -2 on a read failure, -3 for a
    // byte without its pair.
    int readUnit();
    void setFault(FaultT fault);
    // The reader or the encoding ended the import (the document's own box).
    bool hasDocumentFault(std::int32_t state) const;

    std::unique_ptr<XMLImportSerial> m_reader;
    // 0 bytes (UTF-8), 1 UTF-16 little-endian, 2 UTF-16 big-endian.
    std::uint8_t m_encoding = 0;
    int m_pushedUnit = -1;
    // The file line being read (1-based).
    std::uint32_t m_line = 0;
    std::uint8_t m_fault = FAULT_NONE;
    std::uint32_t m_faultLine = 0;
};
