#pragma once
#include "devices/SystemMgr/SystemMgrIC.h"

// What the system-manager slot holds while no system manager exists: the
// device-services interface reaches the system manager only through its
// slot, so this stand-in creates the manager on the first life-cycle call,
// the way every manager is created by its getter. The real manager then
// takes the slot; when it is freed the stand-in comes back, so the library
// can be brought up again in the same process.
class SystemMgrLauncherC : public SystemMgrIC
{
public:
    static SystemMgrLauncherC& instance();
    // Puts the stand-in into the slot unless something is there.
    static void installIfEmpty();

    bool Init() override;
    bool Start() override;
    bool Stop() override;
    void destroyAll() override;
};
