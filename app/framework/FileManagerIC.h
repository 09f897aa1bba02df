#pragma once
#include <cstdint>

#include "devices/interface/ProviderSlot.h"

class ApplicationC;

// The file manager, started above the caller (the data manager's menu, the
// firmware upload). Its provider answers a new application, owned by the
// caller, or null; without a provider the caller shows the "not available"
// box and starts nothing.
class FileManagerIC
{
public:
    // The mode of a file manager made without arguments: browse the memories.
    static constexpr std::int32_t MODE_DEFAULT = 0;

    virtual ~FileManagerIC() = default;
    virtual ApplicationC* createFileManagerAppl(std::int32_t mode) = 0;

    DUNV_PROVIDER_SLOT(FileManagerIC)
};
