// The real instrument, headless, with its ESP32 radio module on the
// simulator, through the communication settings:
//  - Settings, Communication: the tolerance PIN (1790), then the settings
//    (1300). Interface WiFi, WiFi on; the search (22120) lists the scene's
//    three networks; connect asks the password (22200, shown masked), the
//    join shows the address (22140); stored: status 127 is 1 in the pool
//    files and the password is kept in the owner-only WIFIInfo.sys. Then
//    interface Bluetooth, Bluetooth on: a phone on the simulator's BLE link
//    (tests/integration/python/communication_client.py, python3-serial) gets
//    the instrument text and the remote acknowledgement. The Bluetooth PIN (1580) is kept as the master PIN setting.
//    The instrument's output holds neither the password nor the PIN.
//  - No network in reach: the search shows box 22150; the cable interface;
//    the status bar's communication icon asks the tolerance PIN too.
//  - A silent module: switching WiFi on shows box 22190 and the list stays
//    Off.
// Golden frames with the clock blanked.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "PythonClientRun.h"
#include "StarterRunFixture.h"

namespace
{
namespace fs = std::filesystem;

constexpr int COMRUN_MAIN = starterframes::MAIN_MENU;
constexpr int COMRUN_SETTINGS = 1150;
constexpr int COMRUN_TOLERANCE = 1790;
constexpr int COMRUN_DIALOG = 1300;
constexpr int COMRUN_SEARCH = 22120;
constexpr int COMRUN_PASSWORD_DIALOG = 22200;
constexpr int COMRUN_JOINED = 22140;
constexpr int COMRUN_NO_NETWORK = 22150;
constexpr int COMRUN_FAILED = 22190;
constexpr int COMRUN_PIN_DIALOG = 1580;
// Digits: the starter's keys type digits into a text field.
constexpr const char* COMRUN_PASSWORD = "48151623";
constexpr const char* COMRUN_PIN = "86420135";

class CommunicationRun : public starterframes::StarterRunC
{
protected:
    // From the main menu through the tolerance PIN (its default code) to
    // the communication settings.
    static std::string toCommunication()
    {
        return key("6", COMRUN_TOLERANCE) + type("907318", COMRUN_TOLERANCE) + key("enter", COMRUN_TOLERANCE) +
               key("f4", COMRUN_DIALOG);
    }
    static std::string toSettingsMenu()
    {
        return std::string(starterframes::PASS_LEVEL) + key("right", COMRUN_MAIN) + key("right", COMRUN_MAIN) +
               key("enter", COMRUN_SETTINGS);
    }
    std::string rootFile(const std::string& relative) const { return (fs::path(root.root()) / relative).string(); }
};

TEST_F(CommunicationRun, WifiIsJoinedWithATypedPasswordAndAPhoneIsServedOnBluetooth)
{
    writeScene("station 0 0 0 1.5\n"
               "wifi site-office -48 3 48151623\n"
               "wifi guest -70 0\n"
               "wifi survey-van -61 3 13572468\n"
               "wifi-address 192.168.4.20\n");
    // Fresh pools: interface 0, shown as Bluetooth, the radio off.
    std::string script = toSettingsMenu() + toCommunication() + shot("1300-bluetooth.png");
    // WiFi, WiFi on; the search.
    script += key("left", COMRUN_DIALOG) + key("down", COMRUN_DIALOG) + key("right", COMRUN_DIALOG) +
              "waittrace \"ESP WIFI start success.\"\n" + shot("1300-wifi.png");
    script += key("f1", COMRUN_SEARCH) + shot("22120.png");
    // The first network has no password kept: it is asked, typed, joined.
    script += key("f4", COMRUN_PASSWORD_DIALOG) + type(COMRUN_PASSWORD, COMRUN_PASSWORD_DIALOG) +
              key("enter", COMRUN_PASSWORD_DIALOG) + shot("22200.png");
    script += key("f4", COMRUN_JOINED) + shot("22140.png") + key("f4", COMRUN_SEARCH) + key("esc", COMRUN_DIALOG);
    // The Bluetooth PIN.
    script += key("f2", COMRUN_PIN_DIALOG) + type(COMRUN_PIN, COMRUN_PIN_DIALOG) + key("enter", COMRUN_PIN_DIALOG) +
              shot("1580.png") + key("f4", COMRUN_DIALOG);
    // Stored: the pools keep it with their next backup.
    script += key("f4", COMRUN_SETTINGS) + "waittrace \"BACK UP id:127 value: 1\"\n";
    // Bluetooth on in place of WiFi; the phone asks.
    script += toCommunication() + key("right", COMRUN_DIALOG) + key("down", COMRUN_DIALOG) +
              key("right", COMRUN_DIALOG) + "waittrace \"BLE start success.\"\n" + shot("1300-bluetooth-on.png");
    // "%R1Q,5004:" is answered by no channel (the RPC listener does not know
    // 5004): the request table's "%F1Q,5004:" stands for it, beside the RPC
    // listener's acknowledgement.
    script += "# phone\n# send %F1Q,5004:\n# send %R1Q,5002:\n";
    script += key("f4", COMRUN_SETTINGS) + "waittrace \"BACK UP id:74 value: 1\"\n";
    std::ofstream(file("communication.txt")) << script;
    std::string report;
    const int status = pythonclient::run("communication_client.py", root,
                                         "'" + file("communication.txt") + "' " + COMRUN_PASSWORD + " " + COMRUN_PIN,
                                         report, starterframes::POOL_BACKUP_ENV);
    EXPECT_EQ(status, 0) << report;
    EXPECT_NE(report.find("reply %F1Q,5004:"), std::string::npos) << report;
    EXPECT_NE(report.find("reply %R1Q,5002: -> %R1P,0,0:0"), std::string::npos) << report;

    // The network's password is kept, owner-only; the PIN is the setting.
    struct stat info = {};
    ASSERT_EQ(::stat(rootFile("Internal Memory/System/WIFIInfo.sys").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const std::string kept = starterframes::readText(rootFile("Internal Memory/System/WIFIInfo.sys"));
    EXPECT_NE(kept.find(COMRUN_PASSWORD), std::string::npos);
    const std::string registry = starterframes::readText(rootFile("Windows/registry.dat"));
    std::string widePin;
    for (const char* c = COMRUN_PIN; *c != 0; ++c)
        widePin += std::string(1, *c) + '\0';
    EXPECT_TRUE(registry.find(COMRUN_PIN) != std::string::npos || registry.find(widePin) != std::string::npos);
    for (const auto& [id, value] : std::vector<std::pair<int, int>>{{127, 1}, {72, 3}, {74, 1}})
    {
        const std::vector<int> stored = statusInUserFiles(id);
        EXPECT_NE(std::find(stored.begin(), stored.end(), value), stored.end()) << id;
    }

    expectGolden("1300-bluetooth.png", "w113_com_1300_bluetooth");
    expectGolden("1300-wifi.png", "w113_com_1300_wifi");
    expectGolden("22120.png", "w113_com_22120");
    expectGolden("22200.png", "w113_com_22200");
    expectGolden("22140.png", "w113_com_box_22140");
    expectGolden("1580.png", "w113_com_1580");
    expectGolden("1300-bluetooth-on.png", "w113_com_1300_bluetooth_on");
}

TEST_F(CommunicationRun, NoNetworkInReachShowsItsBoxAndTheCableInterfaceShutsTheRadioItems)
{
    // A network with a hidden name is not listed.
    writeScene("station 0 0 0 1.5\nwifi \"\" -80 3\n");
    std::string script = toSettingsMenu() + toCommunication();
    script += key("left", COMRUN_DIALOG) + key("down", COMRUN_DIALOG) + key("right", COMRUN_DIALOG) +
              "waittrace \"ESP WIFI start success.\"\n";
    script += key("f1", COMRUN_NO_NETWORK) + shot("22150.png") + key("f4", COMRUN_SEARCH) + shot("22120-empty.png") +
              key("esc", COMRUN_DIALOG);
    // WiFi off again, then the cable interface; leaving without storing.
    script += key("right", COMRUN_DIALOG) + key("up", COMRUN_DIALOG) + key("left", COMRUN_DIALOG) +
              shot("1300-cable.png") + key("esc", 1520) + key("f4", COMRUN_SETTINGS);
    // The status bar's communication icon reaches the settings too.
    script += key("esc", COMRUN_MAIN) + "tap 222 16\nwaitdialog 1790\n" + key("esc", COMRUN_MAIN) + "quit\n";
    run(script);
    expectGolden("22150.png", "w113_com_box_22150");
    expectGolden("22120-empty.png", "w113_com_22120_empty");
    expectGolden("1300-cable.png", "w113_com_1300_cable");
}

TEST_F(CommunicationRun, ASilentModuleShowsTheFailedBoxAndWifiStaysOff)
{
    writeScene("station 0 0 0 1.5\nesp32 silent\n");
    std::string script = toSettingsMenu() + toCommunication();
    // The module's opening tries it out for a while before the switch fails.
    script += key("left", COMRUN_DIALOG) + key("down", COMRUN_DIALOG) + "key right\nwaitdialog " + std::to_string(COMRUN_FAILED) + " 120000\n" +
              shot("22190.png") + key("f4", COMRUN_DIALOG) + shot("1300-still-off.png");
    script += key("esc", 1520) + "key f4\nwaitdialog 1150 120000\nquit\n";
    run(script);
    expectGolden("22190.png", "w113_com_box_22190");
    expectGolden("1300-still-off.png", "w113_com_1300_wifi_off");
}
} // namespace
