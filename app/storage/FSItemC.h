#pragma once
#include <cstdint>
#include <string>

#include "app/storage/FSIStrStreamC.h"
#include "app/storage/FSOStrStreamC.h"
#include "app/storage/FSRecordRefT.h"
#include "app/storage/FSTypes.h"

// Base of every record class: one row of fs_main in the job the record
// belongs to, its fields serialised into the row's blob behind the item-type
// byte.
class FSItemC
{
public:
    // Inline, as those of the record classes a walk makes for every record:
    // the compiler then sets the whole object at once.
    explicit FSItemC(uint8_t itemType) : m_itemType(itemType) {}
    virtual ~FSItemC() = default;

    // Stores the item into its own job (insertStored with its name and type).
    virtual bool store() = 0;
    virtual bool write(FSOStrStreamC& out);
    virtual bool read(FSIStrStreamC& in);
    virtual bool addFlags();
    virtual void getTextId(std::string& textId) const;
    virtual bool isValidJobName(const char* name, int mode) const;

    uint8_t getItemType() const { return m_itemType; }
    bool isSaved() const { return m_saved; }
    void getRecordRef(FSRecordRefT& ref) const { ref = m_ref; }
    const FSRecordRefT& getRecordRef() const { return m_ref; }
    void setRecordRef(int32_t key, uint8_t type);
    uint16_t getFlagBits() const { return m_flags; }
    void setFlagBits(uint16_t flags) { m_flags = flags; }

    bool insertStored(const char* jobName, int contentType);
    bool updateStored(const char* jobName, int contentType);
    bool load(const FSRecordRefT& ref);
    // load's answer for a row its caller read whole (the rows of
    // FSStorageC::readRowsOfType): no read of its own.
    bool loadRow(const FSRecordRefT& ref, uint16_t flags, const uint8_t* data, size_t length)
    {
        return readLoaded(ref, ref.type, flags, data, length);
    }
    // Deletes the stored row (none: nothing to do); false when the delete
    // failed. The item has no reference afterwards either way.
    bool deleteStored();
    uint16_t getStoredFlags() const;

    // Stores the item unless it is saved already (then true at once).
    static bool save(FSItemC* item);

    // The record inserted last, system-wide: (-1, 0) after a failed insert.
    static void getLastStoredRef(FSRecordRefT& ref) { ref = s_lastStored; }
    static void clearLastStoredRef() { s_lastStored = FSRecordRefT::empty(); }

protected:
    // Record classes call this from every setter.
    void clearSaved() { m_saved = false; }
    // Copies at most 16 characters into a record text buffer.
    static void copyText(char (&to)[FS_TEXT_CAPACITY], const char* from);

private:
    bool serialise(uint8_t* buffer, size_t& length, std::string& textId);
    // The rest of a load once the row is found: flags, type check, read.
    bool readLoaded(const FSRecordRefT& ref, uint8_t type, uint16_t flags, const uint8_t* data, size_t length);

    uint8_t m_itemType;
    bool m_saved = false;
    FSRecordRefT m_ref;
    uint16_t m_flags = 0;

    static FSRecordRefT s_lastStored;
};

// The stored row's item type; 0 on failure.
uint8_t getStoredItemType(const FSRecordRefT& ref);
// The type of a reference: its type byte, else the stored row's; 0 for
// codes that name no record class and on failure. Inline: a walk asks it
// for every record, and its references carry their type.
inline uint8_t getItemType(const FSRecordRefT& ref)
{
    const uint8_t type = ref.type != 0 ? ref.type : getStoredItemType(ref);
    return isValidItemType(type) ? type : 0;
}
