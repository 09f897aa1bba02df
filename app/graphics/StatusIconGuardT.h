#pragma once
#include <cstdint>

#include "app/framework/QelmExport.h"
#include "app/graphics/StatusIconManagerC.h"

// One touch-disable request of an application on the status bar: for one
// icon type, or bar-wide (type 0). changed: the request took effect and
// must be undone.
class QELM_API StatusIconGuardT
{
public:
    StatusIconGuardT(STATUS_ICON_TYPE type, bool barWide);
    ~StatusIconGuardT();
    StatusIconGuardT(const StatusIconGuardT&) = delete;
    StatusIconGuardT& operator=(const StatusIconGuardT&) = delete;

    STATUS_ICON_TYPE getType() const { return m_type; }
    bool isChanged() const { return m_changed != 0; }
    bool isBarWide() const { return m_barWide != 0; }

private:
    STATUS_ICON_TYPE m_type;
    std::uint8_t m_changed;
    std::uint8_t m_barWide;
};

// The guards an application keeps while it is open; index = icon type - 1.
struct StatusIconsSaveT
{
    StatusIconGuardT* guards[8] = {};
};

// Disables the touch of the icons 1, 2, 3, 4, 6, 7 and 8 (the input-mode
// icon stays usable) or, without perIcon, of the whole bar.
QELM_API StatusIconsSaveT& hideStatusIcons(StatusIconsSaveT& save, bool perIcon);
// Undoes what hideStatusIcons did and frees the guards.
QELM_API void restoreStatusIcons(StatusIconsSaveT& save);
