#pragma once
#include <cstdint>
#include <memory>

#include "app/online/JobSndDlgC.h"

class JobMeasC;

// Dialog 8500: the measurements of a job sent line by line (RCV/OBSERV,
// JOB/RCV/OBSERV/n). A line that does not acknowledge has the last line
// sent again while the handshake lives (the acknowledged CAD mode counts
// them down); once it has run out the transfer ends with reply 0.
class JobSndMeaDlgC : public JobSndDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 8500;

    JobSndMeaDlgC(int jobNumber, bool allJobs, std::int32_t timerMs, bool header, bool closeOnly);
    ~JobSndMeaDlgC() override;

protected:
    void onSerialLine(const char* line, CommandC*& command) override;
    bool openExporter(const char* jobName, bool firstOfOutput) override;
    void dropExporter() override;
    bool hasExporter() const override { return m_exporter != nullptr; }
    short stepExporter() override;
    void queueFooter() override;
    std::int32_t countOf(int n) const override;
    bool sendsCoordinates() const override { return false; }

private:
    std::unique_ptr<JobMeasC> m_exporter;
};
