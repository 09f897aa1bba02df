#pragma once
#include <cstdint>

#include "app/services/TableMsgBoxC.h"

// The upload's boxes: dialog a, softkey bar a + 1, its one softkey a + 2,
// from the upload's table.
class FWUXItemMbxC : public TableMsgBoxC
{
public:
    explicit FWUXItemMbxC(std::int16_t boxId);
    ~FWUXItemMbxC() override;
};
