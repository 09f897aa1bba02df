#pragma once
#include "app/exchange/serial/HandleRS232C.h"
#include "app/online/SerialListApplC.h"
#include "app/storage/FSR3dAlignmentIteratorC.h"

// ROAD/LIST: every stored road alignment (unflagged records of all
// alignment jobs) with its job name and kind, then a free-slot line when
// the job memory has room for another.
class AlnListC : public SerialListApplC, public HandleRS232C
{
public:
    AlnListC();
    ~AlnListC() override = default;

protected:
    void sendFirstLine() override;
    bool sendNextLine() override;

private:
    // Sends the next unflagged alignment as line m_line + 1; false at the end.
    bool sendNextAlignment();
    void sendFreeSlot();

    FSR3dAlignmentIteratorC m_alignments;
    bool m_walking = false;
    bool m_walkEnded = false;
    bool m_freeSlot = false;
    bool m_freeSlotSent = false;
    int m_line = 0;
};
