// A power-off request through the real cable link (Python with Debian's
// python3-serial, tests/integration/python/power_off_loop.py, one round
// here; more rounds and loops side by side show what a loop finds): it is
// answered, carried out, and the client links and port-map entries the
// instrument's simulator made are gone with the process. Mended: they
// outlived it, and a client of the next start that opened one talked to
// whatever program had the terminal by then (another instrument, which
// acknowledged the power-off meant for this one and switched itself off).
#include <gtest/gtest.h>

#include <string>

#include "PythonClientRun.h"
#include "platform/PortMap.h"
#include "support/TempRootC.h"

namespace
{
const char* const POWER_OFF_SCENE = "station 0 0 0 0\norientation 0\n";

TEST(RemotePowerOffRun, APowerOffRequestIsCarriedOutAndTakesTheLinksWithIt)
{
    TempRootC root;
    ASSERT_NO_FATAL_FAILURE(pythonclient::layRoot(root, POWER_OFF_SCENE));
    std::string report;
    ASSERT_EQ(pythonclient::run("power_off_loop.py", root, "1", report), 0) << report;
    EXPECT_NE(report.find("1 of 1 power-off requests carried out"), std::string::npos) << report;
    for (const char16_t* name : {u"COM2:", u"COM3:", u"COM4:", u"COM6:", u"STM1:"})
    {
        std::string mapped;
        EXPECT_EQ(plat::lookupPort(name, mapped), plat::Rc::NotFound) << mapped;
    }
    EXPECT_FALSE(plat::isUsbFunctionActive());
}
} // namespace
