#pragma once
#include <cstdint>
#include <memory>

#include "app/online/JobSndDlgC.h"

class FixC;

// Dialog 8480: the fixed points of a job sent line by line (RCV/COORD,
// JOB/RCV/COORD/n). Every line of the computer other than "?" ends the
// transfer ("c" alone with reply 0 at the close); nothing is sent again.
class JobSndCrdDlgC : public JobSndDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 8480;

    JobSndCrdDlgC(int jobNumber, bool allJobs, std::int32_t timerMs, bool header, bool closeOnly);
    ~JobSndCrdDlgC() override;

protected:
    void onSerialLine(const char* line, CommandC*& command) override;
    bool openExporter(const char* jobName, bool firstOfOutput) override;
    void dropExporter() override;
    bool hasExporter() const override { return m_exporter != nullptr; }
    short stepExporter() override;
    void queueFooter() override;
    std::int32_t countOf(int n) const override;
    bool sendsCoordinates() const override { return true; }

private:
    std::unique_ptr<FixC> m_exporter;
};
