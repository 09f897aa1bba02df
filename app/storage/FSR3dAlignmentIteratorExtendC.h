#pragma once
#include <cstdint>

#include "app/storage/FSR3dAlignmentIteratorC.h"

// The alignment iterator that can stop at the seam between the last and the
// first alignment: with stop-at-seam on, a step that wraps around sets the
// seam flag, and the next step in the same direction only clears it.
class FSR3dAlignmentIteratorExtendC : public FSR3dAlignmentIteratorC
{
public:
    FSR3dAlignmentIteratorExtendC() = default;
    ~FSR3dAlignmentIteratorExtendC() override = default;

    // As the base; the seam flag is set when there are no records.
    bool start(bool last) override;
    bool next() override;
    bool previous() override;
    // Stands on the alignment of the job name. last: from the last record
    // backwards to the first; otherwise from the first forwards to the
    // last. False when none matches (with stop-at-seam, the seam flag set).
    virtual bool findJob(const char* name, bool last = true);

    bool getSeamFlag() const { return m_seam; }
    void setStopAtSeam(uint8_t on) { m_stopAtSeam = on != 0; }

private:
    bool m_seam = true;
    bool m_stopAtSeam = false;
};
