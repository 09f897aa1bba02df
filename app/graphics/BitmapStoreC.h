#pragma once
#include <cstdint>
#include <map>

#include "app/framework/QelmExport.h"

class BitmapRefC;

// The number of a picture of the user interface in the bitmap store.
using BITMAP_ID = std::int32_t;

// The library's pictures by number. Registering reads nothing: a file is
// read when its picture is first drawn.
class QELM_API BitmapStoreC
{
public:
    static BitmapStoreC* getInstance();
    static void destroyInstance();

    BitmapStoreC() = default;
    ~BitmapStoreC();
    BitmapStoreC(const BitmapStoreC&) = delete;
    BitmapStoreC& operator=(const BitmapStoreC&) = delete;

    // False for a null name or an id present already (the first one wins).
    bool add(BITMAP_ID id, const char* name);
    BitmapRefC* find(BITMAP_ID id) const;
    bool contains(BITMAP_ID id) const;
    // Deletes the reference and its bitmap.
    bool remove(BITMAP_ID id);
    // For pictures that several widgets share: each user adds (the first
    // registration wins, as with add) and releases; the reference goes with
    // its last user. A picture that was read from its file is kept aside
    // then: registered again under the same name, it is not read again (a
    // dialog shown anew draws at once). False for a null name.
    bool addUser(BITMAP_ID id, const char* name);
    void releaseUser(BITMAP_ID id);
    int getUserCount(BITMAP_ID id) const;
    void clear();
    std::size_t size() const { return m_refs.size(); }

private:
    static BitmapStoreC* s_instance;

    std::map<BITMAP_ID, BitmapRefC*> m_refs;
    std::map<BITMAP_ID, int> m_users;
    // Loaded pictures whose last user left, by id: at most one per id.
    std::map<BITMAP_ID, BitmapRefC*> m_kept;
};
