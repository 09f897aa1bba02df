#pragma once
#include <cstdint>

#include "app/exchange/export/StateStackC.h"
#include "app/storage/FSR3dAlignmentC.h"

// An alignment file of GSI lines read line by line into a new alignment
// job: the header names it, the first point stores the alignment record,
// each later line stores the element that began on the line before, "EOP"
// the end record. An import that does not reach its end deletes the job it
// made; meanwhile the job's name stands in system text 1012, so that the
// clean-up at the next start removes it after a crash.
class ImportAlnObjC : public StateStackC
{
public:
    static constexpr int LINE_LIMIT = 202;
    static constexpr std::size_t NAME_LIMIT = 12;
    static constexpr unsigned short TEXT_IMPORTED_ALIGNMENT = 1012;

    ImportAlnObjC();
    ~ImportAlnObjC() override;
    ImportAlnObjC(const ImportAlnObjC&) = delete;
    ImportAlnObjC& operator=(const ImportAlnObjC&) = delete;

    // The words of the line into the pool; false for a malformed word.
    bool scanLine(const char* line);
    // The pool into records; false ends the import.
    bool processLine();
    bool isLimitReached() const { return m_limitReached; }
    bool isFinished() const { return m_finished; }

private:
    bool storeWord(const char* word);
    bool processHeader();
    bool storeElement(double x, double y, double chainage);

    bool m_gsiFlag = true;
    int m_lineCount = 0;
    bool m_headerSeen = false;
    bool m_unitTaken = false;
    FSR3dAlignmentC m_alignment;
    double m_prevX;
    double m_prevY;
    double m_param1;
    double m_param2;
    double m_prevChainage;
    char m_elementType[31] = {};
    char m_unitInfo[3] = {'.', '0', '\0'};
    bool m_limitReached = false;
    bool m_stored = false;
    bool m_finished = false;
};
