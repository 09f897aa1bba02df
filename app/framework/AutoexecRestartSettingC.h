#pragma once

// Whether the restart marker "AutoexecRestart.def" is honoured: a played
// start-up key sequence restarts the instrument only while this setting is
// on. The marker alone lies where a copy from a USB stick can put it, and a
// dropped file must not turn the instrument into an unattended loop of
// replay and restart. The setting is kept in the registry under
// "HKEY_LOCAL_MACHINE\Security" as "AutoexecRestartEnabled" (a DWORD, 1 on),
// beside the tolerance PIN's setting; missing, it is created as 0 (off).
class AutoexecRestartSettingC
{
public:
    static bool isEnabled();
    // For the service tools and tests: false when it cannot be stored.
    static bool setEnabled(bool on);
};
