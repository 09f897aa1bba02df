#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/services/TableMsgBoxC.h"

// A free-station box that names a target: the point id in its first field,
// filled to the field's width with blanks before or after it, and up to two
// further texts (the mismatch boxes: the limit and a second line).
class FstPointMsgBoxC : public TableMsgBoxC
{
public:
    static constexpr std::uint32_t FIELD_WIDTH = 16;

    FstPointMsgBoxC(std::int16_t boxId, FixStringT pointId, bool blanksBefore);
    FstPointMsgBoxC(std::int16_t boxId, FixStringT pointId, FixStringT first, FixStringT second);
    ~FstPointMsgBoxC() override;

    const FixStringT& getPointId() const { return m_pointId; }

private:
    FixStringT m_pointId;
};
