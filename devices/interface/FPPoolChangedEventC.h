#pragma once
#include "devices/interface/TSEventC.h"

// An entry of a pool changed. No pool announces changes today; the class
// stays part of the exported interface.
class DUNV_API FPPoolChangedEventC : public TSEventC
{
public:
    FPPoolChangedEventC(SPL_POOL_SELECT pool, unsigned short entryId);
    ~FPPoolChangedEventC() override;

    SPL_POOL_SELECT GetPoolID() const override;
    unsigned short GetPoolEntryID() const override;
    TSEventC* Clone() const override;

private:
    SPL_POOL_SELECT m_pool;
    unsigned short m_entryId;
};
