#pragma once
#include <vector>
#include "devices/interface/ProviderSlot.h"

namespace LDR
{
// The logical and physical headers of a loader file; their fields belong to
// the loaders.
struct LogObjHdrT;
struct CommonPhyHdrT;
} // namespace LDR

// The loader manager.
class LoaderManagerIC
{
public:
    virtual ~LoaderManagerIC() = default;
    // Sets the upload-busy byte, uploads the named file, clears the byte.
    virtual short runUploadWithBusyFlag(const char* file) = 0;
    // 0, or 26 on failure.
    virtual short getHeaderData(char* file, LDR::LogObjHdrT& header, std::vector<LDR::CommonPhyHdrT>& list) = 0;

    DUNV_PROVIDER_SLOT(LoaderManagerIC)
};
