/*
 * Connects a handle to the process-wide driver object of a device name and passes control requests
 * on to it. Opening and closing change the open count inside the driver, under the driver's own
 * lock, and the handle keeps just a pointer it does not own.
 */
#include "platform/StreamDeviceC.h"

#include "platform/BatteryDriverC.h"
#include "platform/BeeperDriverC.h"
#include "platform/FlashDiskDriverC.h"
#include "platform/KeyboardModuleDriverC.h"
#include "platform/RadioModuleDriverC.h"
#include "platform/TemperatureDriverC.h"
#include "platform/Text.h"

namespace plat
{

StreamDeviceC::~StreamDeviceC()
{
    close();
}

StreamDriverC* StreamDeviceC::driverFor(std::u16string_view deviceName)
{
    if (equalsNoCase(deviceName, u"BUZ1:"))
        return &BeeperDriverC::instance();
    if (equalsNoCase(deviceName, u"TMP1:"))
        return &TemperatureDriverC::instance();
    if (equalsNoCase(deviceName, u"KDM1:"))
        return &KeyboardModuleDriverC::instance();
    if (equalsNoCase(deviceName, u"DSK1:"))
        return &FlashDiskDriverC::instance();
    if (equalsNoCase(deviceName, u"BAT1:"))
        return &BatteryDriverC::instance();
    if (equalsNoCase(deviceName, u"BTM1:"))
        return &RadioModuleDriverC::instance();
    return nullptr;
}

Rc StreamDeviceC::open(std::u16string_view deviceName)
{
    // An earlier device is given back first, so after a failed open the handle is closed and not
    // still on the old device.
    close();
    StreamDriverC* driver = driverFor(deviceName);
    if (driver == nullptr)
        return Rc::NotFound;
    // Held over the check and the count, so that setPresent on another thread cannot come between
    // them.
    std::lock_guard<std::recursive_mutex> lock(driver->m_mutex);
    if (!driver->m_present)
        return Rc::NotFound;
    ++driver->m_openCount;
    m_driver = driver;
    return Rc::Ok;
}

void StreamDeviceC::close()
{
    if (m_driver == nullptr)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_driver->m_mutex);
    // The driver's reset sets the count to 0 even while handles are open; their later close must
    // not take it below 0.
    if (m_driver->m_openCount > 0)
        --m_driver->m_openCount;
    m_driver = nullptr;
}

bool StreamDeviceC::deviceIoControl(uint32_t code, const void* in, size_t inSize, void* out, size_t outSize,
                                    uint32_t* bytesReturned)
{
    if (m_driver == nullptr)
    {
        if (bytesReturned != nullptr)
            *bytesReturned = 0;
        return false;
    }
    return m_driver->ioControl(code, in, inSize, out, outSize, bytesReturned);
}

} // namespace plat
