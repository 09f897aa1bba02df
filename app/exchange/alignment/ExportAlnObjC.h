#pragma once
#include <cstdint>

#include "app/exchange/export/StateStackC.h"
#include "app/storage/FSR3dAlignmentIteratorC.h"
#include "app/storage/FSR3dAlignmentSegmentIteratorC.h"

// One road alignment job as an alignment file of GSI lines through the
// output channel: ALN for a horizontal alignment, PRF for a vertical one. A
// header line, one line per element (where it begins, its keyword and
// parameters) and the "EOP" line of the end point.
class ExportAlnObjC : public StateStackC
{
public:
    static constexpr short ELEMENT_WRITTEN = 0;
    static constexpr short ELEMENTS_DONE = 29;
    static constexpr short ELEMENT_ERROR = 4;
    // Spiral radii closer than this are no spiral to write.
    static constexpr double RADIUS_TOLERANCE = 0.0001;

    explicit ExportAlnObjC(const char* jobName);
    ~ExportAlnObjC() override = default;
    ExportAlnObjC(const ExportAlnObjC&) = delete;
    ExportAlnObjC& operator=(const ExportAlnObjC&) = delete;

    bool loadAlignment();
    bool writeHeader();
    // 0 a line written, 29 the "EOP" line written or no records, 4 error.
    short writeNextElement();
    bool isAtLastRecord() const { return m_elements.isLast(); }
    std::uint16_t getRecordsDone();

private:
    // The line of the template through the encoder and the channel.
    static bool writeLine(const char* formatTemplate);

    char m_jobName[18] = {};
    double m_chainage;
    FSR3dAlignmentIteratorC m_alignments;
    FSR3dAlignmentSegmentIteratorC m_elements;
    int m_kind = 0;
};
