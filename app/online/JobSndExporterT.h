#pragma once
#include <memory>

#include "app/online/JobSndDlgC.h"

// The line senders' hold on their exporter (JobMeasC, FixC): both step
// alike, with the same step states and the footer state of their ring.
template <class ExporterT>
class JobSndExporterT : public JobSndDlgC
{
public:
    using JobSndDlgC::JobSndDlgC;

protected:
    void dropExporter() override { m_exporter.reset(); }
    bool hasExporter() const override { return m_exporter != nullptr; }
    short stepExporter() override { return m_exporter != nullptr ? m_exporter->step() : ExporterT::STEP_ERROR; }
    void queueFooter() override
    {
        m_exporter->clear();
        m_exporter->pushState(ExporterT::STATE_FOOTER);
    }

    std::unique_ptr<ExporterT> m_exporter;
};
