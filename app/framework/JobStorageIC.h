#pragma once
#include "devices/interface/ProviderSlot.h"

// The job storage as message boxes use it when the internal memory goes and
// comes back. Installed by the job storage; null until then.
class JobStorageIC
{
public:
    virtual ~JobStorageIC() = default;
    virtual void setOpenFailed(bool failed) = 0;
    virtual bool isOpenFailed() const = 0;
    virtual void closeDatabase() = 0;
    // True when the database is open again.
    virtual bool openDatabase() = 0;
    // One user action (a key, a message, with everything it showed) is
    // over: what it found of the job files for its own use only (a file
    // another program held, waited for once) is forgotten.
    virtual void endUserAction() {}

    DUNV_PROVIDER_SLOT(JobStorageIC)
};
