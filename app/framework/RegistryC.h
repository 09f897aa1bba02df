#pragma once
#include <cstdint>

#include "app/framework/QelmExport.h"

class AdgetC;

// The adgets of the user interface by id, so that widgets read from a layout
// find their adget. A fixed table without allocation; the used entries are
// the first count positions, in the order of registration.
class QELM_API RegistryC final
{
public:
    static constexpr int CAPACITY = 653;
    // Never registered: layouts use it for "no adget".
    static constexpr std::int16_t NO_ADGET_ID = 2;

    // The shared instance, created empty on first request.
    static RegistryC* getInstance();
    // Deletes the shared instance (library unload); the getter makes a new one.
    static void destroyInstance();

    RegistryC();
    ~RegistryC() = default;
    RegistryC(const RegistryC&) = delete;
    RegistryC& operator=(const RegistryC&) = delete;

    virtual bool isValid() const;

    // False for id 2, a negative id, a null adget or a full table; an id
    // already registered is accepted only with the same adget.
    bool registerAdget(AdgetC* adget, std::int16_t id);
    AdgetC* findAdget(std::int16_t id) const;
    // Removes the id's entry keeping the order of the others; its adget or null.
    AdgetC* removeId(std::int16_t id);
    // Removes the adget's entry; its id, or 1 when it was not registered.
    std::int16_t remove(const AdgetC* adget);
    bool isEmpty() const { return m_count == 0; }
    std::int16_t getCount() const { return m_count; }

private:
    struct EntryT
    {
        std::int16_t id;
        AdgetC* adget;
    };

    void removeAt(int index);

    static RegistryC* s_instance;

    EntryT m_entries[CAPACITY];
    std::int16_t m_count;
};
