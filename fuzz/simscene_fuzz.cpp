// The simulator's scene file (<root>/sim/scene.txt) is text anyone edits: any
// content is read as a scene or refused naming its line, and a scene read
// holds what the simulated boards compute with (finite numbers in their
// ranges), which they then answer from without fault.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>

#include "platform/DebugOutput.h"
#include "platform/PseudoTerminalC.h"
#include "sim/SimEdmC.h"
#include "sim/SimMainBoardC.h"
#include "sim/SimSceneC.h"

namespace
{
bool finite(const SimSceneC& s)
{
    const double values[] = {s.stationEasting, s.stationNorthing, s.stationHeight, s.instrumentHeight, s.orientation,
                             s.collimation,    s.tiltingAxis,     s.verticalIndex, s.tiltIndexFirst,   s.tiltIndexSecond,
                             s.tiltNorth,      s.tiltEast,        s.temperature,   s.pressure,         s.humidity,
                             s.prismConstant,  s.noise,           s.rate,          s.startHz,          s.startV};
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    for (const SimSceneC::TargetT& t : s.targets)
        if (!std::isfinite(t.easting) || !std::isfinite(t.northing) || !std::isfinite(t.height) ||
            !std::isfinite(t.reflectorHeight))
            return false;
    for (const SimSceneC::SurfaceT& f : s.surfaces)
        for (double v : f.values)
            if (!std::isfinite(v))
                return false;
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool s_quiet = (plat::setDebugOutputEnabled(false), true);
    (void)s_quiet;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    SimSceneC scene;
    std::string error;
    if (!scene.parse(in, error))
    {
        if (error.rfind("line ", 0) != 0)
            __builtin_trap(); // a refusal names its line
        return 0;
    }
    // What the boards rely on: the angle lines' pacing period (1/rate, in
    // microseconds) fits its count, the EDM's delay and the air are in range.
    if (!finite(scene) || scene.rate < 0.0 ||
        (scene.rate > 0.0 && 1e6 / scene.rate >= double(std::numeric_limits<long>::max())) ||
        scene.edmDelayMs < 0 || scene.edmDelayMs > 60000 || scene.humidity < 0.0 || scene.humidity > 100.0)
        __builtin_trap();

    // The boards answer without their ports (never started).
    plat::PseudoTerminalC port;
    SimMainBoardC board(port, scene);
    SimEdmC edm(port, scene, board);
    board.answer("T1:0");
    board.answer("AT:0");
    edm.distanceLine(true);
    edm.distanceLine(false);
    edm.signalLine();
    std::size_t aimed = 0;
    for (const SimSceneC::TargetT& t : scene.targets)
    {
        if (++aimed > 4)
            break;
        for (bool faceTwo : {false, true})
        {
            board.aimAtTarget(t.id, faceTwo);
            board.answer("AT:0");
            edm.answer("EDM,GET,DISP:0");
            edm.answer("EDM,GET,DISN:0");
        }
    }
    board.turn(0.5, -2.0);
    board.answer("AT:0");
    edm.signalLine();
    return 0;
}
