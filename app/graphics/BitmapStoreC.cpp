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
    m_users.erase(id);
    return true;
}

bool BitmapStoreC::addUser(BITMAP_ID id, const char* name)
{
    if (name == nullptr)
        return false;
    add(id, name);
    ++m_users[id];
    return true;
}

void BitmapStoreC::releaseUser(BITMAP_ID id)
{
    const auto it = m_users.find(id);
    if (it == m_users.end())
        return;
    if (--it->second > 0)
        return;
    m_users.erase(it);
    remove(id);
}

int BitmapStoreC::getUserCount(BITMAP_ID id) const
{
    const auto it = m_users.find(id);
    return it != m_users.end() ? it->second : 0;
}

void BitmapStoreC::clear()
{
    m_users.clear();
    for (auto& entry : m_refs)
        delete entry.second;
    m_refs.clear();
}
