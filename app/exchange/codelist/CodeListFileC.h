#pragma once
#include <cstdint>

#include "app/exchange/userformat/FormatLineT.h"
#include "app/exchange/serial/HandleRS232C.h"
#include "app/storage/FSCodelistNameC.h"
#include "app/storage/FSItemIteratorC.h"
#include "app/storage/FSRecordRefT.h"

class FormatListC;

// The one code list (list number 1) as the serial commands and the data
// transfer see it: its name and number of codes, receiving codes from GSI
// or user-format lines into the import code table, and sending the codes as
// GSI or user-format lines. At most one object exists; its creator sets the
// system-wide reference and clears it before destroying it. While it lives
// the serial transfer's statuses are held (HandleRS232C).
class CodeListFileC
{
public:
    CodeListFileC();
    ~CodeListFileC();
    CodeListFileC(const CodeListFileC&) = delete;
    CodeListFileC& operator=(const CodeListFileC&) = delete;

    static CodeListFileC* current() { return s_current; }
    static void setCurrent(CodeListFileC* list) { s_current = list; }

    static int getListCount() { return 1; }
    static bool isValidListNo(int n) { return n == 1; }
    // The current name, for any list number.
    const char* getName(int n) const;
    // Counted again for list 1; 0 for any other.
    std::int16_t getCodeCount(int n);
    // 1: a name record with the name stored (the one found at creation
    // deleted); 0: nothing changed (the old record could not be read or
    // deleted, or the new one not stored).
    int setName(const char* name, int n);
    // False: the record could not be read or deleted, and stays.
    bool removeStoredName();
    bool clearCodeList();

    // A line with a code word; its words in the temporary pool.
    bool receiveLine(const char* line);
    // The code of the pool into the import code table.
    bool addReceivedCode();

    bool beginSend();
    bool prepareNextCode();
    // The line of the current code or of a pending header into line (the
    // output line buffer's size): header 1 for a header line, emitted 1 when
    // the device services wrote it, produced 1 when the caller writes it.
    void formatLine(char* line, int& header, int& emitted, int& produced);
    void formatFooter(char* line, int& printed);
    bool nextCode();

    bool isGsiMode() const { return m_gsi; }

private:
    bool receiveGsiWord(const char* word, bool& code);
    // The name record found at creation deleted, or not there (no delete).
    bool deleteNameRecord();
    bool restartCodes();
    bool findLine(std::uint8_t type, std::int32_t code);
    bool printFound(char* line);

    static CodeListFileC* s_current;

    HandleRS232C m_guard;
    FormatListC* m_formats = nullptr;
    bool m_gsi = true;
    // User-format lines are scanned with the format's code-12 scan lines.
    bool m_scanReady = false;
    FSItemIteratorC m_codes;
    FSCodelistNameC m_nameRecord;
    FSRecordRefT m_nameRef;
    std::uint32_t m_received = 0;

    bool m_started = false;
    bool m_fileHeaderPending = false;
    bool m_footerPending = false;
    bool m_recordHeaderPending = false;
    bool m_printable = false;
    std::int32_t m_recordKind = 0;
    FormatLineKeyT m_key;
    FormatLineT* m_line = nullptr;
    double m_counterA = 0.0;
    double m_counterB = 0.0;
};
