/*
 * Reads and writes the registry values that map device names to host paths, together with the
 * UClass switch of the USB function. The single-entry functions each work on one value through
 * their own RegistryC. The group functions first build value lists in memory and pass them on in
 * one call, so that ports and switch change together. Nothing is cached here, so each lookup sees
 * the store as RegistryC reports it.
 */
#include "platform/PortMap.h"

#include "platform/RegistryC.h"
#include "platform/Text.h"

namespace plat
{

Rc lookupPort(std::u16string_view deviceName, std::string& hostPath)
{
    // Cleared first, so that no failure leaves an earlier path with the caller.
    hostPath.clear();
    // One read of the store: every port the device services open at a start
    // looks here.
    RegistryC registry;
    RegValueT value;
    Rc rc = registry.readValue(RegRootT::LocalMachine, PORT_MAP_KEY, deviceName, value);
    if (rc != Rc::Ok)
        return rc;
    if (value.type != RegTypeT::String)
        return Rc::TypeMismatch;
    hostPath = utf16ToUtf8(value.text);
    // An empty path counts as no mapping, just like a missing value.
    return hostPath.empty() ? Rc::NotFound : Rc::Ok;
}

Rc setPort(std::u16string_view deviceName, const std::string& hostPath)
{
    RegistryC key;
    Rc rc = key.createKey(RegRootT::LocalMachine, PORT_MAP_KEY);
    if (rc != Rc::Ok)
        return rc;
    return key.setString(deviceName, utf8ToUtf16(hostPath));
}

Rc removePort(std::u16string_view deviceName)
{
    RegistryC key;
    // Opens rather than creates: removing a name must not bring the key into being, whereas
    // setPort may.
    Rc rc = key.openKey(RegRootT::LocalMachine, PORT_MAP_KEY);
    if (rc != Rc::Ok)
        return rc;
    return key.deleteValue(deviceName);
}

bool isUsbFunctionActive()
{
    RegistryC registry;
    RegValueT value;
    // A failed read or a value of another type counts as inactive.
    return registry.readValue(RegRootT::LocalMachine, USB_FUNCTION_KEY, u"UClass", value) == Rc::Ok &&
           value.type == RegTypeT::Dword && value.dword != 0;
}

Rc setUsbFunctionActive(bool active)
{
    RegistryC key;
    Rc rc = key.createKey(RegRootT::LocalMachine, USB_FUNCTION_KEY);
    if (rc != Rc::Ok)
        return rc;
    return key.setDword(u"UClass", active ? 1u : 0u);
}

namespace
{

// Shared by publishPorts and withdrawPorts, so the path a withdrawal compares went through the
// same conversion as the path that was published.
RegKeyValuesT portMapValues(const std::vector<PortMapEntryT>& ports)
{
    RegKeyValuesT map{RegRootT::LocalMachine, std::u16string(PORT_MAP_KEY), {}};
    for (const PortMapEntryT& port : ports) {
        RegValueT value;
        value.name = port.deviceName;
        value.type = RegTypeT::String;
        value.text = utf8ToUtf16(port.hostPath);
        map.values.push_back(std::move(value));
    }
    return map;
}

RegKeyValuesT usbFunctionValue(bool active)
{
    RegKeyValuesT usb{RegRootT::LocalMachine, std::u16string(USB_FUNCTION_KEY), {}};
    RegValueT uclass;
    uclass.name = u"UClass";
    uclass.type = RegTypeT::Dword;
    uclass.dword = active ? 1u : 0u;
    usb.values.push_back(std::move(uclass));
    return usb;
}

// What a withdrawal leaves standing: the USB function switched off, when asked.
std::vector<RegKeyValuesT> usbFunctionOffValues(bool usbFunctionOff)
{
    // Stays empty when the switch is to be left alone; otherwise it holds UClass as 0, not its
    // removal.
    std::vector<RegKeyValuesT> keep;
    if (usbFunctionOff)
        keep.push_back(usbFunctionValue(false));
    return keep;
}

} // namespace

Rc publishPorts(const std::vector<PortMapEntryT>& ports, bool usbFunctionActive)
{
    return RegistryC().setValues({portMapValues(ports), usbFunctionValue(usbFunctionActive)});
}

Rc withdrawPorts(const std::vector<PortMapEntryT>& ports, bool usbFunctionOff)
{
    const std::vector<RegKeyValuesT> keep = usbFunctionOffValues(usbFunctionOff);
    return RegistryC().withdrawValues({portMapValues(ports)}, keep);
}

Rc removePorts(const std::vector<std::u16string>& deviceNames, bool usbFunctionOff)
{
    RegKeyValuesT map{RegRootT::LocalMachine, std::u16string(PORT_MAP_KEY), {}};
    for (const std::u16string& name : deviceNames) {
        RegValueT value;
        // Only the name is filled in, since these entries go whatever path they hold.
        value.name = name;
        map.values.push_back(std::move(value));
    }
    const std::vector<RegKeyValuesT> keep = usbFunctionOffValues(usbFunctionOff);
    return RegistryC().removeValues({map}, keep);
}

} // namespace plat
