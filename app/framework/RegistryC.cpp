/*
 * Keeps a table of ids and adget pointers that is searched linearly from the front. Used entries
 * stay packed at the start, so the searches stop at the count and removal closes the gap. The
 * registry does not own the adgets: removing an entry or destroying the instance leaves them
 * alive.
 */
#include "app/framework/RegistryC.h"

RegistryC* RegistryC::s_instance = nullptr;

RegistryC* RegistryC::getInstance()
{
    if (s_instance == nullptr)
        s_instance = new RegistryC();
    return s_instance;
}

void RegistryC::destroyInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

RegistryC::RegistryC() : m_count(0)
{
    for (EntryT& entry : m_entries) {
        entry.id = -1;
        entry.adget = nullptr;
    }
}

bool RegistryC::isValid() const
{
    return m_count >= 0 && m_count <= CAPACITY - 1;
}

bool RegistryC::registerAdget(AdgetC* adget, std::int16_t id)
{
    if (id == NO_ADGET_ID || id < 0 || adget == nullptr)
        return false;
    // Searched before the capacity test, so repeating a registered pair succeeds even when the
    // table is full and adds no second entry.
    for (int i = 0; i < m_count; ++i) {
        if (m_entries[i].id == id)
            return m_entries[i].adget == adget;
    }
    if (m_count >= CAPACITY)
        return false;
    m_entries[m_count].id = id;
    m_entries[m_count].adget = adget;
    ++m_count;
    return true;
}

AdgetC* RegistryC::findAdget(std::int16_t id) const
{
    for (int i = 0; i < m_count; ++i) {
        if (m_entries[i].id == id)
            return m_entries[i].adget;
    }
    return nullptr;
}

void RegistryC::removeAt(int index)
{
    // With four entries and index 1, entries 2 and 3 move to 1 and 2, then position 3 is cleared.
    // The index must be below the count.
    for (int i = index; i + 1 < m_count; ++i)
        m_entries[i] = m_entries[i + 1];
    --m_count;
    m_entries[m_count].id = -1;
    m_entries[m_count].adget = nullptr;
}

AdgetC* RegistryC::removeId(std::int16_t id)
{
    for (int i = 0; i < m_count; ++i) {
        if (m_entries[i].id == id) {
            AdgetC* adget = m_entries[i].adget;
            removeAt(i);
            return adget;
        }
    }
    return nullptr;
}

std::int16_t RegistryC::remove(const AdgetC* adget)
{
    // Only the first match goes; an adget registered under two ids keeps the later entry.
    for (int i = 0; i < m_count; ++i) {
        if (m_entries[i].adget == adget) {
            const std::int16_t id = m_entries[i].id;
            removeAt(i);
            return id;
        }
    }
    return 1;
}
