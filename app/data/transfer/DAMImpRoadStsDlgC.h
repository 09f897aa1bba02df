#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "app/data/transfer/ImportStatusDlgC.h"

class ImportAlnObjC;
class ImportTransactionC;

// The import of an alignment file (GSI lines) into a new road alignment
// job: the target's name goes into the name word of the header line, the
// element lines pass the line filter to the alignment reader, committed once
// more than 500 lines were read since the last commit. The reader names the
// job it creates in system text 1012, which reaches the pool file at once;
// a failed or aborted import deletes that job, and only that one.
class DAMImpRoadStsDlgC : public ImportStatusDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 14740;
    static constexpr unsigned short TEXT_IMPORTED_ALIGNMENT = 1012;
    static constexpr unsigned short STATUS_SELECTED_FORMAT = 136;
    static constexpr std::uint32_t COMMIT_LINES = 500;

    explicit DAMImpRoadStsDlgC(const char* roadName);
    ~DAMImpRoadStsDlgC() override;

    // The road name's part (after a "_" among its first four characters,
    // else after its "ALN" or "PRF") written right-aligned into the first
    // word's data of the header line, "0" filled to its left; false when the
    // name or the line does not allow it.
    static bool putRoadName(char* line, const char* roadName);
    // The first line always passes; another one when it is a word-11 line
    // with a height, or with an easting and a northing.
    static bool passesFilter(const char* line, bool firstLine);

    std::uint32_t getLineCount() const { return m_lineCount; }
    bool anyImported() const { return m_anyImported; }
    const char* getCreatedJob() const { return m_createdJob; }

protected:
    void runFirst() override;
    CommandC* finish() override;

private:
    // One line read and handed on; false at the end of the file or when
    // the import has to stop.
    bool stepLine();
    void noteCreatedJob();
    void clearMarker();
    CommandC* finishFailure();

    std::unique_ptr<ImportAlnObjC> m_reader;
    std::unique_ptr<ImportTransactionC> m_transaction;
    char m_line[LINE_CAPACITY];
    char m_createdJob[57];
    std::uint32_t m_lineCount;
    bool m_firstLine;
    bool m_anyImported;
};
