#pragma once
#include <cstdint>

#include "app/framework/MapEntry242AccessorC.h"
#include "app/framework/QelmExport.h"

// Read view of a "PCKG" package: a 40-byte big-endian header, an index table of
// map entries and a data area, in one block that somebody else owns. Items are
// found by their 16-bit key; an item may itself be a package.
//
// The view never hands out a pointer outside the data area it was given: an
// entry whose offset and length leave the data area counts as missing, and a
// package whose index table cannot hold its entries (or, when the block size is
// known, whose parts do not fit the block) is not attached.
class QELM_API PackageC
{
public:
    static MapEntry242AccessorC g_MEA242;
    // The accessor of the key comparison while sortKeys runs.
    static const MapEntryAccessorC* s_pCurrentMea;

    PackageC();
    PackageC(const PackageC&) = default;
    PackageC& operator=(const PackageC&) = default;
    ~PackageC() = default;

    static bool isPackage(const std::uint8_t* p);
    static std::uint32_t getSizeOfPackageHeader();

    // Contiguous package; its sizes are taken from its own header. 0 or -1.
    int attach(std::uint8_t* block);
    // Contiguous package in a block of known size: refused when the header,
    // index table and data area do not fit in it. 0 or -1.
    int attach(std::uint8_t* block, std::uint32_t blockSize);
    // Header, index table and data area in separate places. 0 or -1.
    int attach(std::uint8_t* header, std::uint8_t* indexTable, std::uint32_t indexTableSize,
               std::uint8_t* data, std::uint32_t dataSize);
    // The item of key in parent, when it is a package lying whole inside the
    // parent's data area. 0 or -1 (detached).
    int attachItem(const PackageC& parent, std::uint16_t key);
    // A given accessor is taken; null picks g_MEA242 for 2/4/2 entries and
    // otherwise detaches. 0 or -1.
    virtual int setMapEntryAccessor(const MapEntryAccessorC* accessor);
    void detach();
    bool isAttached() const { return m_header != nullptr; }

    // 0 and the item, or -1 with null and 0.
    int lookup(std::uint16_t key, std::uint8_t*& data, std::uint32_t& length) const;
    std::uint8_t* linearSearch(std::uint16_t key) const;
    std::uint8_t* binarySearch(std::uint16_t key) const;
    // The n-th entry in table order; null and 0 for an index past the table or
    // an entry that leaves the data area. Always 0.
    int getPackageItem(std::uint16_t n, std::uint16_t& key, std::uint8_t*& data,
                       std::uint32_t& length) const;
    std::uint8_t* getMapEntryPtr(std::uint32_t n) const;
    std::uint16_t getCount() const;
    bool isEmpty() const;
    std::uint32_t getPackageSize() const;
    int compareKeyToMapEntry(std::uint16_t key, const std::uint8_t* entry) const;
    static int compareMapKeys(const void* entryA, const void* entryB);

    // Sorts the index table in place by ascending key (the block must be
    // writable). Does not set the sorted flag.
    void sortKeys();

    std::uint32_t getMagic() const;
    void setMagic(std::uint32_t value);
    std::uint32_t getType() const;
    void setType(std::uint32_t value);
    std::uint8_t* getName() const;
    void setName(const std::uint8_t* name8);
    std::uint16_t getVersion() const;
    void setVersion(std::uint16_t value);
    std::uint16_t getStatus() const;
    void setStatus(std::uint16_t value);
    std::uint32_t getHeaderSize() const;
    void setHeaderSize(std::uint32_t value);
    std::uint32_t getIndexTableSize() const;
    void setIndexTableSize(std::uint32_t value);
    std::uint32_t getDataSize() const;
    void setDataSize(std::uint32_t value);
    std::uint16_t getNumOfEntries() const;
    void setNumOfEntries(std::uint16_t value);
    std::uint8_t getMapEntrySize() const;
    void setMapEntrySize(std::uint8_t value);
    std::uint8_t getKeySize() const;
    void setKeySize(std::uint8_t value);
    std::uint8_t getOffsetSize() const;
    void setOffsetSize(std::uint8_t value);
    std::uint8_t getLenSize() const;
    void setLenSize(std::uint8_t value);
    std::uint32_t getReserved() const;
    void setReserved(std::uint32_t value);

private:
    void takeParts(std::uint8_t* header, std::uint8_t* indexTable, std::uint32_t indexTableSize,
                   std::uint8_t* data, std::uint32_t dataSize);
    int finishAttach();
    std::uint32_t usableCount() const;
    bool itemInData(const std::uint8_t* entry) const;

    std::uint8_t* m_header;
    std::uint8_t m_mapEntrySize;
    std::uint8_t* m_indexTable;
    std::uint32_t m_indexTableSize;
    std::uint8_t* m_data;
    std::uint32_t m_dataSize;
    const MapEntryAccessorC* m_accessor;
};
