#pragma once
#include <cstdint>
#include <string>

#include "app/framework/TimeStampT.h"
#include "app/storage/FSFieldListC.h"
#include "app/storage/FSR3dItemC.h"
#include "platform/CoreTypes.h"

// The head record of an alignment job (item type 75): the kind (0
// horizontal alignment, 1 vertical profile, 2 unset), the start chainage and
// the time of writing. Its text id is the kind as a decimal number, which
// the kind filter of the alignment iterator matches. Its setters leave the
// saved flag alone.
class FSR3dAlignmentC : public FSR3dItemC
{
public:
    enum KindT : int16_t
    {
        KIND_HORIZONTAL = 0,
        KIND_PROFILE = 1,
        KIND_UNSET = 2,
    };

    FSR3dAlignmentC();
    ~FSR3dAlignmentC() override = default;

    bool write(FSOStrStreamC& out) override;
    bool read(FSIStrStreamC& in) override;
    void getTextId(std::string& textId) const override;

    int16_t getKind() const { return m_kind; }
    void setKind(int16_t kind) { m_kind = kind; }
    double getStartChainage() const { return m_startChainage; }
    void setStartChainage(double chainage) { m_startChainage = chainage; }
    const TimeStampT& getTimeStamp() const { return m_timeStamp; }
    void setTimeStamp(const TimeStampT& time) { m_timeStamp = time; }

private:
    bool fields(FSFieldListC& fields);

    int16_t m_kind = KIND_UNSET;
    double m_startChainage = INVALID_DOUBLE;
    TimeStampT m_timeStamp;
};
