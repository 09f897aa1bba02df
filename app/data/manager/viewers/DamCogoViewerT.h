#pragma once
#include <cstdint>

#include "app/data/manager/DamViewerT.h"

// A viewer of a COGO record that names its task in the header: on a record
// that loads, the program-name line the base filled is overwritten with the
// task's name; a record that does not load leaves the base's line.
template <class RecordT, class ViewerT>
class DamCogoViewerT : public DamViewerT<RecordT, ViewerT>
{
public:
    DamCogoViewerT(std::int16_t dialogId, DamApplC& application, const DamEvd3XDlgC::LineT* lines, int count,
                   TEXT_ID title, TEXT_ID taskText)
        : DamViewerT<RecordT, ViewerT>(dialogId, application, lines, count, title), m_taskText(taskText)
    {}

protected:
    virtual void fillLines(RecordT& record) = 0;

    void fill(RecordT& record) final
    {
        fillLines(record);
        FixStringT task;
        task.loadText(m_taskText);
        this->setProgramText(task);
    }

private:
    TEXT_ID m_taskText;
};
