#pragma once
#include "app/framework/FixStringT.h"
#include "app/storage/FSRecordRefT.h"

// One target of an observation set: the reference of a measurement stored in
// the job. Every reading loads the record again, so a measurement deleted
// behind the traverse's back reads as missing (INVALID_DOUBLE, false).
// Copying copies the reference; destroying never touches the job.
class TraTargetMeasC
{
public:
    TraTargetMeasC() = default;
    virtual ~TraTargetMeasC() = default;
    TraTargetMeasC(const TraTargetMeasC&) = default;
    TraTargetMeasC& operator=(const TraTargetMeasC&) = default;

    bool isHeld() const { return m_ref.key >= 0 && m_ref.type != 0; }
    const FSRecordRefT& getRef() const { return m_ref; }
    void setRef(const FSRecordRefT& ref) { m_ref = ref; }

    bool exists() const;
    double getHz() const;
    double getHorizontalDistance() const;
    double getHeightDifference() const;
    bool hasDistance() const;
    // Empty when the measurement does not load.
    FixStringT getPointId() const;
    // The linked coding record; (-1, 0) when the measurement does not load.
    FSRecordRefT getCodingRef() const;
    // Deletes the measurement with its coding record, and a station's first
    // backsight with the orientation target and result stored with it (one
    // transaction), then forgets it; false when the delete failed (then
    // nothing was deleted and the measurement stays held).
    bool deleteStored();
    // Takes the newest measurement of the current job; true when it is one
    // that loads.
    bool takeLastMeasurement();

private:
    FSRecordRefT m_ref = FSRecordRefT::empty();
};
