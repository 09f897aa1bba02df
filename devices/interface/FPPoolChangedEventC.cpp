/*
 * Carries a pool and an entry number, both set at construction and only read afterwards; a clone
 * repeats the pair, or is null when memory runs out.
 */
#include "devices/interface/FPPoolChangedEventC.h"
#include <new>

FPPoolChangedEventC::FPPoolChangedEventC(SPL_POOL_SELECT pool, unsigned short entryId)
    : TSEventC(TYPE_POOL_CHANGED), m_pool(pool), m_entryId(entryId)
{
}

FPPoolChangedEventC::~FPPoolChangedEventC() = default;

SPL_POOL_SELECT FPPoolChangedEventC::GetPoolID() const
{
    return m_pool;
}

unsigned short FPPoolChangedEventC::GetPoolEntryID() const
{
    return m_entryId;
}

TSEventC* FPPoolChangedEventC::Clone() const
{
    return new (std::nothrow) FPPoolChangedEventC(m_pool, m_entryId);
}
