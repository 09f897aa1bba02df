#pragma once
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

// The small world the simulated instrument stands in, read from a text file
// (format in sim/README.md). Angles are kept in radians, lengths in metres.
class SimSceneC
{
public:
    static constexpr int REFLECTORLESS = -1;

    struct TargetT
    {
        std::string id;
        double easting = 0.0;
        double northing = 0.0;
        double height = 0.0;
        // A prism type 0 to 8, or REFLECTORLESS.
        int prismType = 0;
        double reflectorHeight = 0.0;
    };
    // A plane (a point and its normal) or a polygon (its corners, in one
    // plane) that a reflectorless measurement can hit.
    struct SurfaceT
    {
        bool polygon = false;
        std::vector<double> values; // E N H triples
    };

    // Station and circle.
    double stationEasting = 0.0;
    double stationNorthing = 0.0;
    double stationHeight = 0.0;
    double instrumentHeight = 0.0;
    // Grid azimuth of the horizontal circle's zero (from north, clockwise).
    double orientation = 0.0;
    std::vector<TargetT> targets;
    std::vector<SurfaceT> surfaces;
    // The places the instrument is set up on, in scene order; it stands on
    // the first at start (the station fields above then hold it). A set-up
    // without an orientation of its own takes the scene's.
    struct SetupT
    {
        std::string id;
        double easting = 0.0;
        double northing = 0.0;
        double height = 0.0;
        double instrumentHeight = 0.0;
        double orientation = 0.0;
        bool ownOrientation = false;
    };
    std::vector<SetupT> setups;

    // Instrument errors the board's readings carry.
    double collimation = 0.0;
    double tiltingAxis = 0.0;
    double verticalIndex = 0.0;
    double tiltIndexFirst = 0.0;
    double tiltIndexSecond = 0.0;
    // Tilt of the standing axis towards north and towards east.
    double tiltNorth = 0.0;
    double tiltEast = 0.0;

    double temperature = 20.0; // deg C
    double pressure = 1013.25; // hPa
    double humidity = 60.0;    // percent
    // Refraction coefficient of the air the line of sight bends in.
    double refraction = 0.13;
    // The absolute constant of the user prism types (0 and 8), metres.
    double prismConstant = 0.0344;
    // How long the EDM takes for a single measurement (ms).
    int edmDelayMs = 50;
    // Standard deviation of the reading noise (0: none) and its seed.
    double noise = 0.0;
    std::uint32_t noiseSeed = 1;
    // Angle lines a second; 0 answers at once.
    double rate = 20.0;
    // The telescope's pose at start: circle readings, V a zenith angle.
    double startHz = 0.0;
    double startV = 1.5707963267948966;
    // The ESP32 module: never answers, answers "busy" to everything, or
    // answers "ERROR" to the commands named ("AT+CWJAP").
    bool esp32Silent = false;
    bool esp32Busy = false;
    std::vector<std::string> esp32Refused;
    // The EDM's firmware update: never acknowledge a block, or refuse block
    // edmUpdateNakBlock (1 the first after the header) that many times.
    bool edmUpdateSilent = false;
    int edmUpdateNakBlock = 0;
    int edmUpdateNakCount = 0;
    // The Bluetooth master module on "COM8:": its line speed at power-on
    // (9600 or 115200) and the peripherals it finds. KIND "gnss" is a GNSS
    // receiver, "link" an outside program on <root>/ports/BTP, "refuses"
    // refuses every connection. A name's "\xNN" escapes give any byte.
    struct BtPeripheralT
    {
        std::string address;
        std::string deviceClass;
        int rssi = 0;
        std::string name;
        std::string kind;
    };
    uint32_t btmBaud = 115200;
    std::vector<BtPeripheralT> btPeripherals;
    // Networks the ESP32 module finds, in scene order; the station address
    // it gets on a join; the MTU the phone agrees on.
    struct WifiNetworkT
    {
        std::string ssid;
        int rssi = 0;
        int encryption = 0;
        std::string password;
    };
    std::vector<WifiNetworkT> wifiNetworks;
    std::string wifiAddress;
    int bleMtu = 23;

    // Replaces this scene by the one read; false with "line N: why" in error
    // (the scene is then unchanged).
    bool parse(std::istream& in, std::string& error);
    bool load(const std::string& hostPath, std::string& error);
    // "<root>/sim/scene.txt".
    static std::string defaultPath();

    const TargetT* target(const std::string& id) const;
    const SetupT* setup(const std::string& id) const;
};
