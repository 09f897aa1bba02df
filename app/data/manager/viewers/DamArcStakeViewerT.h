#pragma once
#include <cstdint>

#include "app/data/manager/DamViewerT.h"

// A viewer of a point staked out on the reference arc by arc length, chord
// or angle: point id, origin word, the method's value, along and offset.
// Members: text 1 the point id, text 2 the origin; values 0 to 2.
template <class RecordT, class ViewerT>
class DamArcStakeViewerT : public DamViewerT<RecordT, ViewerT>
{
public:
    using DamViewerT<RecordT, ViewerT>::DamViewerT;

protected:
    virtual double methodValue(const RecordT& record) const = 0;

    void fill(RecordT& record) final
    {
        this->lineText(1).format("%s", record.getPointId());
        // A word other than the four would leave the previous record's
        // origin on the line of a refreshed viewer: it shows nothing.
        this->lineText(2).clear();
        DamEvd3XDlgC::lineModeText(record.getSecondId(), this->lineText(2));
        this->lineValue(0) = methodValue(record);
        this->lineValue(1) = record.getSharedValue1();
        this->lineValue(2) = record.getSharedValue2();
    }
};
