#include "app/graphics/BitmapStoreC.h"

#include "app/graphics/BitmapRefC.h"

BitmapStoreC* BitmapStoreC::s_instance = nullptr;

BitmapStoreC* BitmapStoreC::getInstance()
{
    if (s_instance == nullptr)
        s_instance = new BitmapStoreC();
    return s_instance;
}

void BitmapStoreC::destroyInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

BitmapStoreC::~BitmapStoreC()
{
    clear();
}

bool BitmapStoreC::add(BITMAP_ID id, const char* name)
{
    if (name == nullptr || m_refs.count(id) != 0)
        return false;
    m_refs.emplace(id, new BitmapRefC(name));
    return true;
}

BitmapRefC* BitmapStoreC::find(BITMAP_ID id) const
{
    const auto it = m_refs.find(id);
    return it != m_refs.end() ? it->second : nullptr;
}

bool BitmapStoreC::contains(BITMAP_ID id) const
{
    return m_refs.count(id) != 0;
}

bool BitmapStoreC::remove(BITMAP_ID id)
{
    const auto it = m_refs.find(id);
    if (it == m_refs.end())
        return false;
    delete it->second;
    m_refs.erase(it);
    return true;
}

void BitmapStoreC::clear()
{
    for (auto& entry : m_refs)
        delete entry.second;
    m_refs.clear();
}
