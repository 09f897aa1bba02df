#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/PortMap.h"
#include "platform/SerialDeviceC.h"
#include "sim/InstrumentSimC.h"
#include "support/TempRootC.h"

namespace
{
namespace fs = std::filesystem;

TEST(InstrumentSim, MakesEveryPortWritesThePortMapAndPublishesStableClientNames)
{
    TempRootC root;
    ASSERT_TRUE(root.valid());
    InstrumentSimC sim;
    EXPECT_FALSE(sim.isRunning());
    ASSERT_EQ(sim.start(), plat::Rc::Ok);

    struct CaseT
    {
        const char16_t* name;
        const char* link;
    };
    const CaseT cases[] = {{u"COM2:", nullptr},
                           {u"COM3:", nullptr},
                           {u"COM5:", nullptr},
                           {u"COM8:", nullptr},
                           {u"COM4:", "ports/COM4"},
                           {u"COM6:", "ports/COM6"},
                           {u"STM1:", "ports/STM1"}};
    for (const CaseT& c : cases)
    {
        const InstrumentSimC::PortT* port = sim.port(c.name);
        ASSERT_NE(port, nullptr);
        std::string mapped;
        EXPECT_EQ(plat::lookupPort(c.name, mapped), plat::Rc::Ok);
        EXPECT_EQ(mapped, port->devicePath);
        EXPECT_TRUE(fs::exists(port->devicePath));
        if (c.link == nullptr)
        {
            EXPECT_TRUE(port->clientPath.empty());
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
        EXPECT_TRUE(fs::exists(root.host(peer))) << peer;
    }

    // A restart: new pseudo-terminals, the same client names.
    sim.stop();
    EXPECT_FALSE(fs::exists(fs::symlink_status(root.host("ports/BLE")))) << "no link to a freed terminal";
    std::string mapped;
    EXPECT_EQ(plat::lookupPort(u"COM4:", mapped), plat::Rc::NotFound) << "no stale device in the map";
    EXPECT_FALSE(plat::isUsbFunctionActive());
    EXPECT_FALSE(fs::exists(fs::symlink_status(root.host("ports/COM4")))) << "no link to a freed terminal";
    ASSERT_EQ(sim.start(), plat::Rc::Ok);
    EXPECT_EQ(sim.port(u"COM4:")->clientPath, root.host("ports/COM4"));
    EXPECT_TRUE(fs::exists(root.host("ports/COM4")));

    // A device entered by hand since the start stays in the map.
    ASSERT_EQ(plat::setPort(u"COM3:", "/dev/ttyUSB7"), plat::Rc::Ok);
    sim.stop();
    EXPECT_EQ(plat::lookupPort(u"COM3:", mapped), plat::Rc::Ok);
    EXPECT_EQ(mapped, "/dev/ttyUSB7");
}

TEST(InstrumentSim, RefusesToStartWithoutARoot)
{
    std::string previous = plat::instrumentRoot();
    plat::clearInstrumentRoot();
    InstrumentSimC sim;
    EXPECT_EQ(sim.start(), plat::Rc::NoRoot);
    EXPECT_FALSE(sim.isRunning());
    if (!previous.empty())
        plat::setInstrumentRoot(previous);
}
} // namespace
