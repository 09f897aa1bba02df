#include "app/graphics/BitmapStoreC.h"

#include <cstring>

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
    BitmapRefC* ref = nullptr;
    const auto kept = m_kept.find(id);
    if (kept != m_kept.end())
    {
        // The same picture comes back as it was; another name under the
        // id makes the kept one useless.
        if (std::strncmp(kept->second->getName(), name, BitmapC::MAX_NAME) == 0)
            ref = kept->second;
        else
            delete kept->second;
        m_kept.erase(kept);
    }
    m_refs.emplace(id, ref != nullptr ? ref : new BitmapRefC(name));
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
    const auto ref = m_refs.find(id);
    if (ref == m_refs.end())
        return;
    BitmapRefC* picture = ref->second;
    m_refs.erase(ref);
    if (picture->isLoaded() && picture->get()->isLoadedFromFile())
    {
        delete m_kept[id];
        m_kept[id] = picture;
    }
    else
        delete picture;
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
    for (auto& entry : m_kept)
        delete entry.second;
    m_kept.clear();
}
