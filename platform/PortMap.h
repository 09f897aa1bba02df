#pragma once
#include "platform/InstrumentRoot.h"

#include <string>
#include <string_view>
#include <vector>

// Where the instrument's serial devices are on the host. The port map is the
// registry key HKEY_LOCAL_MACHINE "Drivers\PortMap": one text value per device
// name ("COM2:", "COM4:", "STM1:", ...), holding the host path of the
// character device behind it: the pseudo-terminal that the instrument
// simulator wrote there, or a real "/dev/tty..." entered by hand. A name
// without a value has no device.
//
// The USB serial function "STM1:" is present only while the DWORD "UClass"
// under HKEY_LOCAL_MACHINE "Drivers\BuiltIn\USTM" is not 0 (the function is
// active, a host is connected).
namespace plat
{

inline constexpr std::u16string_view PORT_MAP_KEY = u"Drivers\\PortMap";
inline constexpr std::u16string_view USB_FUNCTION_KEY = u"Drivers\\BuiltIn\\USTM";

// The host path mapped to a device name (compared without case); NotFound
// when the map has none.
Rc lookupPort(std::u16string_view deviceName, std::string& hostPath);
Rc setPort(std::u16string_view deviceName, const std::string& hostPath);
Rc removePort(std::u16string_view deviceName);

bool isUsbFunctionActive();
Rc setUsbFunctionActive(bool active);

struct PortMapEntryT
{
    std::u16string deviceName;
    std::string hostPath;
};
// The port map's entries and the USB function's state set together, with
// one write of the registry.
Rc publishPorts(const std::vector<PortMapEntryT>& ports, bool usbFunctionActive);
// The entries removed where they still map to the path given (a path set by
// hand since stays), and the USB function switched off when asked, with one
// write of the registry.
Rc withdrawPorts(const std::vector<PortMapEntryT>& ports, bool usbFunctionOff);
// The entries of these devices removed whatever they map to, and the USB
// function switched off when asked, with one write of the registry (none
// when nothing changes).
Rc removePorts(const std::vector<std::u16string>& deviceNames, bool usbFunctionOff);

} // namespace plat
