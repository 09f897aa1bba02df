#include "starter/StarterSimC.h"

#include <cstdio>

#include "platform/ProcessExit.h"
#include "platform/Text.h"
#include "sim/InstrumentSimC.h"

StarterSimC::StarterSimC(bool portsFromMap)
{
    if (portsFromMap)
        return;
    // A run that was killed left its links and map entries behind: gone
    // before anything else, so that no client opens another program's
    // terminal through them while this start is under way.
    InstrumentSimC::withdrawPorts();
    m_sim = std::make_unique<InstrumentSimC>();
    plat::Rc rc = m_sim->start();
    if (rc != plat::Rc::Ok)
    {
        // The instrument still runs, without boards or remote ports: the
        // failed start took the earlier run's devices out of the port map.
        if (!m_sim->sceneError().empty())
            std::fprintf(stderr, "Orla_Starter: the simulator did not start: its scene %s\n",
                         m_sim->sceneError().c_str());
        else
            std::fprintf(stderr, "Orla_Starter: the simulator did not start: its ports could not be made: %s\n",
                         plat::rcName(rc));
        m_sim.reset();
        return;
    }
    for (const InstrumentSimC::PortT& p : m_sim->ports())
        if (!p.clientPath.empty())
            std::fprintf(stderr, "Orla_Starter: %s client end %s\n", plat::utf16ToUtf8(p.name).c_str(),
                         p.clientPath.c_str());
    // A power-off or restart ends the process without destructors: the
    // links go first, or a client of the next start (or of another
    // instrument) opens a terminal that is not this instrument's.
    plat::setProcessEndStep([](int) { InstrumentSimC::withdrawPorts(); });
}

StarterSimC::~StarterSimC()
{
    if (m_sim != nullptr)
        plat::setProcessEndStep({});
}

void StarterSimC::turnTelescope(double dHzDeg, double dVDeg)
{
    constexpr double DEGREE = 3.14159265358979323846 / 180.0;
    if (m_sim != nullptr && m_sim->mainBoard() != nullptr)
        m_sim->mainBoard()->turn(dHzDeg * DEGREE, dVDeg * DEGREE);
}

bool StarterSimC::aimAtTarget(const std::string& id, bool faceTwo)
{
    return m_sim != nullptr && m_sim->mainBoard() != nullptr && m_sim->mainBoard()->aimAtTarget(id, faceTwo);
}

bool StarterSimC::moveToSetup(const std::string& id)
{
    return m_sim != nullptr && m_sim->mainBoard() != nullptr && m_sim->mainBoard()->moveToSetup(id);
}

void StarterSimC::withdrawPorts() const
{
    if (m_sim != nullptr)
        InstrumentSimC::withdrawPorts();
}

bool StarterSimC::hasTelescope() const
{
    return m_sim != nullptr && m_sim->mainBoard() != nullptr;
}

std::uint64_t StarterSimC::angleLines() const
{
    return hasTelescope() ? m_sim->mainBoard()->angleLines() : 0;
}
