/*
 * Turns a text description of a simulated measuring site into a scene object. load opens the file
 * and hands the stream to parse, which reads it line by line, takes the first word as the key and
 * lets that choose how the rest is read and checked. Angles given in degrees or arc seconds are
 * stored in radians. Everything is gathered in a local scene that replaces the object only after
 * the last line has passed, so a failed parse leaves the object as it was and names the line in
 * error. The lookups by id serve parse too, to refuse duplicates.
 */
#include "sim/SimSceneC.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/InstrumentRoot.h"

namespace
{
constexpr double PI = 3.14159265358979323846;
constexpr double DEGREE = PI / 180.0;
// One arc second is about 4.848e-6 rad, the factor for the error and tilt values below.
constexpr double ARC_SECOND = DEGREE / 3600.0;
// At 0.001 lines a second the period is 1e9 microseconds, which still fits a 32-bit long.
constexpr double MIN_RATE = 0.001;

// Reads exactly count numbers; false when one is missing, not a number, or
// something follows.
bool numbers(std::istringstream& in, double* out, size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        // Read as a word and converted whole, so "12abc" fails instead of giving 12; strtod also
        // takes "inf" and "nan", which isfinite refuses.
        std::string word;
        if (!(in >> word))
            return false;
        char* end = nullptr;
        out[i] = std::strtod(word.c_str(), &end);
        if (end == word.c_str() || *end != '\0' || !std::isfinite(out[i]))
            return false;
    }
    std::string rest;
    return !(in >> rest);
}
} // namespace

std::string SimSceneC::defaultPath()
{
    return plat::instrumentRoot() + "/sim/scene.txt";
}

const SimSceneC::SetupT* SimSceneC::setup(const std::string& id) const
{
    // The pointer leads into setups and holds only while that vector is not changed.
    for (const SetupT& u : setups)
        if (u.id == id)
            return &u;
    return nullptr;
}

const SimSceneC::TargetT* SimSceneC::target(const std::string& id) const
{
    for (const TargetT& t : targets)
        if (t.id == id)
            return &t;
    return nullptr;
}

bool SimSceneC::load(const std::string& hostPath, std::string& error)
{
    std::ifstream in(hostPath);
    if (!in)
    {
        error = "cannot open " + hostPath;
        return false;
    }
    return parse(in, error);
}

bool SimSceneC::parse(std::istream& in, std::string& error)
{
    // A fresh scene, so a key missing from the text takes its default and not the value of an
    // earlier parse.
    SimSceneC scene;
    std::string line;
    int number = 0;
    // Returns false so a branch can report and leave in one statement; number is captured by
    // reference and gives the current line.
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(number) + ": " + why;
        return false;
    };
    while (std::getline(in, line))
    {
        // Counted before blank and comment lines are skipped, so the number in an error matches
        // the text.
        ++number;
        // The cut is made at the first '#' wherever it stands, so a name or password cannot hold
        // one directly; a peripheral's name can have it as \x23.
        size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        std::string key;
        if (!(words >> key))
            continue;
        double v[4] = {};
        if (key == "station")
        {
            // These values last only when the text has no set-up; otherwise the first set-up
            // replaces them after the loop.
            if (!numbers(words, v, 4))
                return fail("station needs E N H and the instrument height");
            scene.stationEasting = v[0];
            scene.stationNorthing = v[1];
            scene.stationHeight = v[2];
            scene.instrumentHeight = v[3];
        }
        else if (key == "orientation" || key == "collimation" || key == "tilting-axis" || key == "v-index" ||
                 key == "temperature" || key == "pressure" || key == "rate" || key == "humidity" ||
                 key == "prism-constant" || key == "edm-delay" || key == "refraction")
        {
            if (!numbers(words, v, 1))
                return fail(key + " needs one number");
            // A key given twice keeps its last value.
            if (key == "orientation")
                scene.orientation = v[0] * DEGREE;
            else if (key == "collimation")
                scene.collimation = v[0] * ARC_SECOND;
            else if (key == "tilting-axis")
                scene.tiltingAxis = v[0] * ARC_SECOND;
            else if (key == "v-index")
                scene.verticalIndex = v[0] * ARC_SECOND;
            else if (key == "temperature")
                scene.temperature = v[0];
            else if (key == "pressure")
                scene.pressure = v[0];
            else if (key == "prism-constant")
                scene.prismConstant = v[0];
            else if (key == "refraction")
            {
                // The range the instrument's own coefficient may take.
                if (v[0] < -1.0 || v[0] > 1.0)
                    return fail("the refraction coefficient is -1 to 1");
                scene.refraction = v[0];
            }
            else if (key == "humidity")
            {
                if (v[0] < 0.0 || v[0] > 100.0)
                    return fail("the humidity is a percentage from 0 to 100");
                scene.humidity = v[0];
            }
            else if (key == "edm-delay")
            {
                if (v[0] < 0.0 || v[0] > 60000.0)
                    return fail("the EDM delay is 0 to 60000 ms");
                // The fraction is cut off: 2.9 becomes 2.
                scene.edmDelayMs = int(v[0]);
            }
            else if (v[0] < 0.0)
                return fail("the rate cannot be negative");
            else if (v[0] > 0.0 && v[0] < MIN_RATE)
                // The board paces its lines by the period in microseconds.
                return fail("the rate is 0 (at once) or at least 0.001 lines a second");
            else
                scene.rate = v[0];
        }
        else if (key == "tilt-index" || key == "axis-tilt" || key == "noise" || key == "telescope")
        {
            if (!numbers(words, v, 2))
                return fail(key + " needs two numbers");
            if (key == "tilt-index")
            {
                scene.tiltIndexFirst = v[0] * ARC_SECOND;
                scene.tiltIndexSecond = v[1] * ARC_SECOND;
            }
            else if (key == "axis-tilt")
            {
                scene.tiltNorth = v[0] * ARC_SECOND;
                scene.tiltEast = v[1] * ARC_SECOND;
            }
            else if (key == "noise")
            {
                // The seed must fit 32 unsigned bits, as the conversion below is undefined beyond
                // them.
                if (v[0] < 0.0 || v[1] < 0.0 || v[1] > 4294967295.0 || v[1] != std::floor(v[1]))
                    return fail("noise needs a standard deviation and a whole seed");
                scene.noise = v[0] * ARC_SECOND;
                scene.noiseSeed = std::uint32_t(v[1]);
            }
            else
            {
                scene.startHz = v[0] * DEGREE;
                scene.startV = v[1] * DEGREE;
            }
        }
        else if (key == "setup")
        {
            SetupT u;
            if (!(words >> u.id))
                return fail("setup needs ID E N H and the instrument height, then optionally an orientation");
            double o[5] = {};
            int count = 0;
            std::string word;
            while (words >> word)
            {
                char* end = nullptr;
                const double value = std::strtod(word.c_str(), &end);
                // count == 5 is tested before the value is stored, so a sixth number is refused
                // and never written past the end of o.
                if (end == word.c_str() || *end != '\0' || !std::isfinite(value) || count == 5)
                    return fail("setup needs ID E N H and the instrument height, then optionally an orientation");
                o[count++] = value;
            }
            if (count < 4)
                return fail("setup needs ID E N H and the instrument height, then optionally an orientation");
            u.easting = o[0];
            u.northing = o[1];
            u.height = o[2];
            u.instrumentHeight = o[3];
            // Four numbers leave o[4] at 0 as a placeholder: the scene's orientation can still
            // come on a later line, so it is filled in after the loop.
            u.ownOrientation = count == 5;
            u.orientation = o[4] * DEGREE;
            // Works on the scene being built, so only set-ups from earlier lines are compared.
            if (scene.setup(u.id) != nullptr)
                return fail("setup " + u.id + " given twice");
            scene.setups.push_back(u);
        }
        else if (key == "target")
        {
            TargetT t;
            std::string type;
            // type is read as a word because it can be a digit or the word reflectorless; "3"
            // becomes 3 by subtracting '0'.
            if (!(words >> t.id >> t.easting >> t.northing >> t.height >> type >> t.reflectorHeight))
                return fail("target needs ID E N H TYPE REFLECTOR-HEIGHT");
            std::string rest;
            if (words >> rest)
                return fail("target: unexpected '" + rest + "'");
            if (type == "reflectorless")
                t.prismType = REFLECTORLESS;
            else if (type.size() == 1 && type[0] >= '0' && type[0] <= '8')
                t.prismType = type[0] - '0';
            else
                return fail("target type is a prism type 0 to 8 or reflectorless");
            if (scene.target(t.id) != nullptr)
                return fail("target " + t.id + " given twice");
            scene.targets.push_back(t);
        }
        else if (key == "plane" || key == "polygon")
        {
            SurfaceT s;
            s.polygon = key == "polygon";
            double value = 0.0;
            std::string word;
            while (words >> word)
            {
                char* end = nullptr;
                value = std::strtod(word.c_str(), &end);
                if (end == word.c_str() || *end != '\0' || !std::isfinite(value))
                    return fail(key + ": '" + word + "' is not a number");
                s.values.push_back(value);
            }
            // Corners come in threes: a polygon with 9 or 12 values passes and one with 10 fails,
            // while a plane takes exactly 6.
            if (s.values.size() % 3 != 0 || (s.polygon ? s.values.size() < 9 : s.values.size() != 6))
                return fail(s.polygon ? "polygon needs three or more corners (E N H each)"
                                      : "plane needs a point and a normal (E N H each)");
            scene.surfaces.push_back(s);
        }
        else if (key == "esp32")
        {
            std::string what, command, rest;
            // With no word after the key, what stays empty and ends in the last branch as an
            // error.
            words >> what;
            if (what == "silent" || what == "busy")
            {
                // silent and busy are separate flags, so two lines can set both.
                if (words >> rest)
                    return fail("esp32 " + what + ": unexpected '" + rest + "'");
                (what == "silent" ? scene.esp32Silent : scene.esp32Busy) = true;
            }
            else if (what == "refuse")
            {
                // The second read must fail for the line to pass; each refuse line adds one more
                // command to the list.
                if (!(words >> command) || (words >> rest) || command.rfind("AT", 0) != 0)
                    return fail("esp32 refuse needs one command name (AT+CWJAP)");
                scene.esp32Refused.push_back(command);
            }
            else
            {
                return fail("esp32 is silent, busy or refuse COMMAND");
            }
        }
        else if (key == "edm-update")
        {
            std::string what, rest;
            words >> what;
            if (what == "silent")
            {
                if (words >> rest)
                    return fail("edm-update silent: unexpected '" + rest + "'");
                scene.edmUpdateSilent = true;
            }
            else if (what == "nak")
            {
                // numbers must run first, as the tests after it read the values it stores. The
                // upper limit of 1e6 keeps both within an int.
                if (!numbers(words, v, 2) || v[0] < 1.0 || v[1] < 1.0 || v[0] > 1e6 || v[1] > 1e6 ||
                    v[0] != std::floor(v[0]) || v[1] != std::floor(v[1]))
                    return fail("edm-update nak needs a block number and a count, both whole and at least 1");
                scene.edmUpdateNakBlock = int(v[0]);
                scene.edmUpdateNakCount = int(v[1]);
            }
            else
            {
                return fail("edm-update is silent or nak BLOCK COUNT");
            }
        }
        else if (key == "btm-baud")
        {
            std::string speed, rest;
            // Only these two spellings get through, so stoul below cannot throw.
            if (!(words >> speed) || (words >> rest) || (speed != "9600" && speed != "115200"))
                return fail("btm-baud is 9600 or 115200");
            scene.btmBaud = uint32_t(std::stoul(speed));
        }
        else if (key == "bt-peripheral")
        {
            BtPeripheralT p;
            std::string rssi, rest;
            // Words are split at spaces, so a name with a space is written with an escape:
            // My\x20Rover becomes "My Rover" below.
            if (!(words >> p.address >> p.deviceClass >> rssi >> p.name >> p.kind) || (words >> rest))
                return fail("bt-peripheral needs ADDRESS CLASS RSSI NAME KIND");
            char* end = nullptr;
            // end shows whether the whole word was used, so "-60dB" is refused while "-60" passes.
            p.rssi = int(std::strtol(rssi.c_str(), &end, 10));
            if (end == rssi.c_str() || *end != '\0')
                return fail("bt-peripheral: RSSI '" + rssi + "' is not a number");
            if (p.kind != "gnss" && p.kind != "link" && p.kind != "refuses")
                return fail("bt-peripheral KIND is gnss, link or refuses");
            if (p.address.size() != 17 || p.address.find(',') != std::string::npos)
                return fail("bt-peripheral ADDRESS is six pairs (00:11:22:33:44:55)");
            std::string name;
            for (size_t i = 0; i < p.name.size(); ++i)
            {
                // Both digits must lie inside the name, hence the test of i + 3 against the size;
                // an incomplete escape such as \x2 is kept as written.
                if (p.name.compare(i, 2, "\\x") == 0 && i + 3 < p.name.size() &&
                    std::isxdigit(static_cast<unsigned char>(p.name[i + 2])) &&
                    std::isxdigit(static_cast<unsigned char>(p.name[i + 3])))
                {
                    name += char(std::stoi(p.name.substr(i + 2, 2), nullptr, 16));
                    // With the loop's own step this passes all four characters of the escape.
                    i += 3;
                }
                else
                {
                    name += p.name[i];
                }
            }
            p.name = name;
            scene.btPeripherals.push_back(p);
        }
        else if (key == "wifi")
        {
            SimSceneC::WifiNetworkT net;
            std::string rest;
            if (!(words >> net.ssid >> net.rssi >> net.encryption) || net.encryption < 0 || net.encryption > 8)
                return fail("wifi needs SSID RSSI ENCRYPTION [PASSWORD]");
            // The password is optional: at the end of the line this read fails and leaves the
            // stream failed, so the check for a further word finds nothing.
            words >> net.password;
            // A network that hides its name.
            if (net.ssid == "\"\"")
                net.ssid.clear();
            if (words >> rest)
                return fail("wifi: unexpected '" + rest + "'");
            scene.wifiNetworks.push_back(net);
        }
        else if (key == "wifi-address")
        {
            std::string rest;
            unsigned a = 0, b = 0, c = 0, d = 0;
            char tail = 0;
            // %c catches anything after the fourth number: the form A.B.C.Dx gives 5 conversions,
            // A.B.C gives 3, and only 4 passes.
            if (!(words >> scene.wifiAddress) || (words >> rest) ||
                std::sscanf(scene.wifiAddress.c_str(), "%u.%u.%u.%u%c", &a, &b, &c, &d, &tail) != 4 || a > 255 ||
                b > 255 || c > 255 || d > 255)
                return fail("wifi-address needs A.B.C.D");
        }
        else if (key == "ble-mtu")
        {
            std::string rest;
            if (!(words >> scene.bleMtu) || (words >> rest) || scene.bleMtu < 4 || scene.bleMtu > 517)
                return fail("ble-mtu needs a number from 4 to 517");
        }
        else
        {
            return fail("unknown item '" + key + "'");
        }
    }
    // The set-ups take the scene's orientation where they give none; the
    // instrument stands on the first.
    for (SetupT& u : scene.setups)
        if (!u.ownOrientation)
            u.orientation = scene.orientation;
    if (!scene.setups.empty())
    {
        // Set-ups win over a station line, wherever that line stands in the text.
        const SetupT& first = scene.setups.front();
        scene.stationEasting = first.easting;
        scene.stationNorthing = first.northing;
        scene.stationHeight = first.height;
        scene.instrumentHeight = first.instrumentHeight;
        // Must follow the loop above: set-ups without an orientation take the scene's own, and
        // this line replaces it with the first set-up's.
        scene.orientation = first.orientation;
    }
    *this = scene;
    return true;
}
