#pragma once
#include <cstdint>
#include <vector>

#include "devices/interface/ProviderSlot.h"

namespace LDR
{
// The in-memory names hold at most 99 characters and their terminator; a
// stored name of 100 or more is refused.
constexpr unsigned NAME_CAPACITY = 100;

// One header of a loader file, as the loaders and the upload dialogs see it:
// the stored fields in their stored order (the file is little-endian and
// unaligned; it is read field by field, never cast).
struct CommonPhyHdrT
{
    uint16_t usHdrLength = 0; // as stored, this field included
    uint16_t usObjType = 0;   // 383 the logical object, 687 to 719 physical objects
    uint16_t usVersionSub = 0;
    uint16_t usVersionMain = 0;
    uint8_t ucNameLength = 0;
    char szName[NAME_CAPACITY] = {};
    uint32_t ulBodyLength = 0;
    uint16_t usBodyCrc = 0;
    uint32_t ulBodyOffset = 0; // from the start of the file
    uint8_t ucReserved1 = 0;
    uint8_t ucReserved2 = 0;
    uint16_t usHdrCrc = 0;
    uint32_t ulBuildInfo = 0; // bits 0 to 11 build, bits 16 to 18 special
    uint8_t ucDay = 0;
    uint8_t ucMonth = 0;
    uint16_t usYear = 0;
    uint8_t ucWNameLength = 0;
    char16_t wszName[NAME_CAPACITY] = {};
    uint32_t ulReserved1 = 0;
    uint32_t ulReserved2 = 0;
};

// The logical header: the common fields, then two of its own.
struct LogObjHdrT : CommonPhyHdrT
{
    uint32_t ulReserved3 = 0;
    uint16_t usNumPhyObj = 0;
};
} // namespace LDR

// The loader manager.
class LoaderManagerIC
{
public:
    virtual ~LoaderManagerIC() = default;
    // Sets the upload-busy byte, uploads the named file, clears the byte.
    virtual short runUploadWithBusyFlag(const char* file) = 0;
    // The file's headers, the physical ones appended to list; 0, or the
    // reader's code, or 26.
    virtual short getHeaderData(char* file, LDR::LogObjHdrT& header, std::vector<LDR::CommonPhyHdrT>& list) = 0;
    // The upload-busy byte: true while an upload runs.
    virtual bool isUploadBusy() const = 0;

    DUNV_PROVIDER_SLOT(LoaderManagerIC)
};
