#pragma once
#include <cstdint>

#include "app/exchange/export/JobMeasC.h"
#include "app/online/JobSndExporterT.h"

// Dialog 8500: the measurements of a job sent line by line (RCV/OBSERV,
// JOB/RCV/OBSERV/n). A line that does not acknowledge has the last line
// sent again while the handshake lives (the acknowledged CAD mode counts
// them down); once it has run out the transfer ends with reply 0.
class JobSndMeaDlgC : public JobSndExporterT<JobMeasC>
{
public:
    static constexpr std::int16_t DIALOG_ID = 8500;

    JobSndMeaDlgC(int jobNumber, bool allJobs, std::int32_t timerMs, bool header, bool closeOnly);
    ~JobSndMeaDlgC() override;

protected:
    void onSerialLine(const char* line, CommandC*& command) override;
    bool openExporter(const char* jobName, bool firstOfOutput) override;
    std::int32_t countOf(int n) const override;
    bool sendsCoordinates() const override { return false; }
};
