#pragma once
#include <cstdint>

#include "app/exchange/fixpoints/FixC.h"
#include "app/online/JobSndExporterT.h"

// Dialog 8480: the fixed points of a job sent line by line (RCV/COORD,
// JOB/RCV/COORD/n). Every line of the computer other than "?" ends the
// transfer ("c" alone with reply 0 at the close); nothing is sent again.
class JobSndCrdDlgC : public JobSndExporterT<FixC>
{
public:
    static constexpr std::int16_t DIALOG_ID = 8480;

    JobSndCrdDlgC(int jobNumber, bool allJobs, std::int32_t timerMs, bool header, bool closeOnly);
    ~JobSndCrdDlgC() override;

protected:
    void onSerialLine(const char* line, CommandC*& command) override;
    bool openExporter(const char* jobName, bool firstOfOutput) override;
    std::int32_t countOf(int n) const override;
    bool sendsCoordinates() const override { return true; }
};
