/*
 * Sends on and off codes through an opened stream device and checks that the driver's power state,
 * observer calls and power-on count follow them. The driver is one object for the whole process,
 * so the test resets it before use and clears the observer and resets again at the end.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/RadioModuleDriverC.h"
#include "platform/StreamDeviceC.h"

namespace
{
using plat::RadioModuleDriverC;

TEST(RadioModuleDriver, SwitchesEachModuleKeepsItsStateAndTellsTheObserver)
{
    RadioModuleDriverC& driver = RadioModuleDriverC::instance();
    driver.reset();
    std::vector<std::pair<int, bool>> told;
    driver.setObserver([&](RadioModuleDriverC::ModuleT module, bool on) { told.emplace_back(int(module), on); });
    plat::StreamDeviceC device;
    ASSERT_EQ(device.open(u"BTM1:"), plat::Rc::Ok);
    struct
    {
        uint32_t code;
        bool esp32;
        bool master;
    } cases[] = {
        {RadioModuleDriverC::IOCTL_ESP32_ON, true, false},
        {RadioModuleDriverC::IOCTL_MASTER_ON, true, true},
        {RadioModuleDriverC::IOCTL_ESP32_OFF, false, true},
        {RadioModuleDriverC::IOCTL_MASTER_OFF, false, false},
    };
    for (const auto& c : cases)
    {
        EXPECT_TRUE(device.deviceIoControl(c.code, nullptr, 0, nullptr, 0)) << c.code;
        EXPECT_EQ(driver.isPowered(RadioModuleDriverC::MODULE_ESP32), c.esp32) << c.code;
        EXPECT_EQ(driver.isPowered(RadioModuleDriverC::MODULE_MASTER), c.master) << c.code;
    }
    // Each pair is the module's enum value and its new state: {0, true} is the ESP32 going on, {1,
    // false} the master going off.
    const std::vector<std::pair<int, bool>> expected = {{0, true}, {1, true}, {0, false}, {1, false}};
    EXPECT_EQ(told, expected);
    EXPECT_FALSE(device.deviceIoControl(0x222030, nullptr, 0, nullptr, 0)) << "no such code";

    // A test can make a code fail: the state stays, nobody is told.
    told.clear();
    driver.refuseCode(RadioModuleDriverC::IOCTL_ESP32_ON, true);
    EXPECT_FALSE(device.deviceIoControl(RadioModuleDriverC::IOCTL_ESP32_ON, nullptr, 0, nullptr, 0));
    EXPECT_FALSE(driver.isPowered(RadioModuleDriverC::MODULE_ESP32));
    EXPECT_TRUE(told.empty());
    // The one switch-on in the table counts; the refused one does not.
    EXPECT_EQ(driver.powerOnCount(RadioModuleDriverC::MODULE_ESP32), 1);
    // The observer refers to the local vector told, so it must leave the shared driver before that
    // vector ends.
    driver.setObserver(nullptr);
    driver.reset();
}
} // namespace
