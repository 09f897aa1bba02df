/*
 * Runs the whole instrument simulator under a temporary root and checks what it leaves outside
 * itself: port map entries, client links under ports/ and the USB function flag. The first test
 * walks one life cycle in order: start, power the radio modules through BTM1:, open the ports,
 * stop, start again, stop. One table of ports serves the stages, so what a row must show depends
 * on how far the cycle has come. The radio driver is an instance shared by the process, hence its
 * reset at both ends. The second test covers a start with no root set.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "platform/PortMap.h"
#include "platform/RadioModuleDriverC.h"
#include "platform/SerialDeviceC.h"
#include "platform/StreamDeviceC.h"
#include "sim/InstrumentSimC.h"
#include "support/TempRootC.h"

namespace
{
namespace fs = std::filesystem;

TEST(InstrumentSim, MakesEveryPortWritesThePortMapAndPublishesStableClientNames)
{
    TempRootC root;
    ASSERT_TRUE(root.valid());
    plat::RadioModuleDriverC& driver = plat::RadioModuleDriverC::instance();
    driver.reset();
    InstrumentSimC sim;
    EXPECT_FALSE(sim.isRunning());
    ASSERT_EQ(sim.start(), plat::Rc::Ok);

    struct CaseT
    {
        const char16_t* name;
        // Path of the client's link under the root, or null for a port that has none.
        const char* link;
        bool radio; // made at the module's first power
    };
    const CaseT cases[] = {{u"COM2:", nullptr, false},     {u"COM3:", nullptr, false},
                           {u"COM5:", nullptr, true},      {u"COM8:", nullptr, true},
                           {u"COM4:", "ports/COM4", false}, {u"COM6:", "ports/COM6", false},
                           {u"STM1:", "ports/STM1", false}};
    // The radio modules' ports and peers wait for the modules' power; the
    // instrument powers a module before it opens the port.
    for (const CaseT& c : cases)
    {
        std::string mapped;
        EXPECT_EQ(plat::lookupPort(c.name, mapped), c.radio ? plat::Rc::NotFound : plat::Rc::Ok) << mapped;
        // Both sides are bool, so one line checks that a radio port is still missing and that
        // another port is already there.
        EXPECT_EQ(sim.port(c.name) == nullptr, c.radio);
    }
    // symlink_status looks at the link itself, so a leftover link with a dead target would be
    // noticed too.
    for (const char* peer : {"ports/BLE", "ports/TCP"})
        EXPECT_FALSE(fs::exists(fs::symlink_status(root.host(peer)))) << peer;
    // One entry added at a power-on: an entry set by hand meanwhile stays.
    std::string com3;
    ASSERT_EQ(plat::lookupPort(u"COM3:", com3), plat::Rc::Ok);
    ASSERT_EQ(plat::setPort(u"COM3:", "/dev/ttyUSB9"), plat::Rc::Ok);
    plat::StreamDeviceC power;
    ASSERT_EQ(power.open(u"BTM1:"), plat::Rc::Ok);
    // The ESP32 goes on, off and on again. The second power-on must reuse its port; the size check
    // below would count a second one.
    for (uint32_t code : {plat::RadioModuleDriverC::IOCTL_ESP32_ON, plat::RadioModuleDriverC::IOCTL_MASTER_ON,
                          plat::RadioModuleDriverC::IOCTL_ESP32_OFF, plat::RadioModuleDriverC::IOCTL_ESP32_ON})
        EXPECT_TRUE(power.deviceIoControl(code, nullptr, 0, nullptr, 0)) << code;
    EXPECT_TRUE(sim.esp32()->isPowered());
    EXPECT_TRUE(sim.btMaster()->isPowered());
    std::string mapped;
    EXPECT_EQ(plat::lookupPort(u"COM3:", mapped), plat::Rc::Ok);
    EXPECT_EQ(mapped, "/dev/ttyUSB9");
    // The simulator's own device goes back, because the loop below compares each entry with
    // devicePath, and stop() later removes COM3: only while it holds that device.
    ASSERT_EQ(plat::setPort(u"COM3:", com3), plat::Rc::Ok);
    EXPECT_EQ(sim.ports().size(), std::size(cases)) << "each radio port made once";

    for (const CaseT& c : cases)
    {
        const InstrumentSimC::PortT* port = sim.port(c.name);
        ASSERT_NE(port, nullptr);
        EXPECT_EQ(plat::lookupPort(c.name, mapped), plat::Rc::Ok);
        EXPECT_EQ(mapped, port->devicePath);
        EXPECT_TRUE(fs::exists(port->devicePath));
        if (c.link == nullptr)
        {
            EXPECT_TRUE(port->clientPath.empty());
            plat::SerialDeviceC device;
            EXPECT_EQ(device.open(c.name), plat::Rc::Ok) << "the board's port opens through the map";
            continue;
        }
        EXPECT_EQ(port->clientPath, root.host(c.link));
        EXPECT_TRUE(fs::is_symlink(port->clientPath));
        EXPECT_NE(fs::read_symlink(port->clientPath).string(), port->devicePath) << "the other end";
        plat::SerialDeviceC device;
        EXPECT_EQ(device.open(c.name), plat::Rc::Ok) << "the instrument end opens through the map";
    }
    EXPECT_TRUE(plat::isUsbFunctionActive());
    // The radio module's peers: links to the device sides the module serves.
    for (const char* peer : {"ports/BLE", "ports/TCP"})
    {
        EXPECT_TRUE(fs::is_symlink(root.host(peer))) << peer;
        // exists() follows the link, so this proves a live target; is_symlink alone would accept a
        // dangling link.
        EXPECT_TRUE(fs::exists(root.host(peer))) << peer;
    }

    // A restart: new pseudo-terminals, the same client names.
    sim.stop();
    EXPECT_FALSE(fs::exists(fs::symlink_status(root.host("ports/BLE")))) << "no link to a freed terminal";
    for (const CaseT& c : cases)
        EXPECT_EQ(plat::lookupPort(c.name, mapped), plat::Rc::NotFound) << "no stale device in the map: " << mapped;
    EXPECT_FALSE(plat::isUsbFunctionActive());
    EXPECT_FALSE(fs::exists(fs::symlink_status(root.host("ports/COM4")))) << "no link to a freed terminal";
    ASSERT_EQ(sim.start(), plat::Rc::Ok);
    EXPECT_EQ(sim.port(u"COM4:")->clientPath, root.host("ports/COM4"));
    EXPECT_TRUE(fs::exists(root.host("ports/COM4")));

    // A device entered by hand since the start stays in the map.
    ASSERT_EQ(plat::setPort(u"COM3:", "/dev/ttyUSB7"), plat::Rc::Ok);
    // COM3: no longer names the simulator's terminal, so stop() may not remove entries by name
    // alone.
    sim.stop();
    EXPECT_EQ(plat::lookupPort(u"COM3:", mapped), plat::Rc::Ok);
    EXPECT_EQ(mapped, "/dev/ttyUSB7");
    driver.reset();
}

TEST(InstrumentSim, RefusesToStartWithoutARoot)
{
    // The root is shared by the process; it is kept here and put back for the tests that run
    // later.
    std::string previous = plat::instrumentRoot();
    plat::clearInstrumentRoot();
    InstrumentSimC sim;
    EXPECT_EQ(sim.start(), plat::Rc::NoRoot);
    EXPECT_FALSE(sim.isRunning());
    if (!previous.empty())
        plat::setInstrumentRoot(previous);
}
} // namespace
