#pragma once
#include <cstdint>
#include <memory>

#include "app/online/SerialTransferDlgC.h"

class XMLExportSerialC;

// The senders of a job line by line (measurements, fixed points): one line
// per acknowledgement of the computer, produced by the job's exporter, or,
// with the LandXML format (2) selected, by the LandXML writer a portion at
// a time. Without a job number in the command every job of the serial job
// list is sent in turn, from the first that gives a line. The end-of-data
// line follows the last line.
class JobSndDlgC : public SerialTransferDlgC
{
public:
    static constexpr std::int32_t FORMAT_LANDXML = 2;

    // allJobs: the command named no job (reply 0 first, then the walk);
    // header: the job line (or reply 0) at construction. The timer period
    // and the close-only flag are taken as the transfer applications pass
    // them (0 and 0): no timer, the end command ends the application.
    JobSndDlgC(std::int16_t dialogId, int jobNumber, bool allJobs, bool header);
    ~JobSndDlgC() override;

    int getJobNumber() const { return m_jobNumber; }
    int getOutstanding() const { return m_outstanding; }

protected:
    // The exporter of the job made and opened: false when it cannot be
    // opened (the object stays for the recovery).
    virtual bool openExporter(const char* jobName, bool firstOfOutput) = 0;
    virtual void dropExporter() = 0;
    virtual bool hasExporter() const = 0;
    // 5 footer next, 12 a line sent, 13 done, other values a failure.
    virtual short stepExporter() = 0;
    // The state ring cleared and the footer state queued.
    virtual void queueFooter() = 0;
    // The count the dialog shows for job n, also both counts of its job
    // line.
    virtual std::int32_t countOf(int n) const = 0;
    // Fixed points: the LandXML writer's coordinate export, and a failed
    // open ends the transfer without the recovery.
    virtual bool sendsCoordinates() const = 0;

    // Opens the exporters from the construction on (after the fields).
    void begin();
    // The next line: a step of the current exporter or the XML writer.
    void step();
    // Shows job n (0: none).
    void showJob(int n);

    int m_jobNumber;
    bool m_allJobs;
    bool m_header;
    std::int32_t m_format;
    std::int32_t m_outstanding = 0;
    bool m_refused = false;

private:
    // Jobs from number `from` on, each opened and stepped once, until one
    // sends a line; true then.
    bool walkJobs(int from);
    // Footer state on the current exporter (a new one for the shown job
    // when there is none), stepped once; true when it sent a line.
    bool recover();
    void stepXml();
    void stopWith(bool failed);

    bool m_opened = false;
    std::unique_ptr<XMLExportSerialC> m_xml;
    bool m_xmlEnded = false;
};
