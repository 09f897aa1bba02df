// The real instrument, headless, with its ESP32 radio module: a root whose
// radio is Bluetooth and on (statuses 72 = 3, 74 = 1) starts BLE at start-up;
// a phone on the simulator's BLE link and, after the cable switched to WiFi
// (50085) and joined the scene's network (50082), a client of the module's
// TCP server get the cable port's replies byte for byte
// (tests/integration/python/radio_client.py, python3-serial).
#include <gtest/gtest.h>

#include <string>

#include "PythonClientRun.h"
#include "StarterRunFixture.h"

namespace
{
// Two networks; the instrument joins the first.
const char* const RADIO_SCENE = "station 0 0 0 1.5\n"
                                "wifi site-office -48 3 s3cret\n"
                                "wifi guest -70 0\n"
                                "wifi-address 10.1.2.3\n";

class RadioRun : public starterframes::StarterRunC
{
};

TEST_F(RadioRun, APhoneOnBleAndAClientOnWifiGetTheCablesReplies)
{
    setDefaultStatus({{72, 3}, {74, 1}});
    writeScene(RADIO_SCENE);
    std::string report;
    EXPECT_EQ(pythonclient::run("radio_client.py", root, "site-office s3cret -48", report), 0) << report;
}
} // namespace
