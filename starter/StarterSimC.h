#pragma once
#include <cstdint>
#include <memory>
#include <string>

class InstrumentSimC;

// The simulator's ports for the instrument process: made before the device
// services start and ended after them, unless the options leave the ports
// to the port map (a real device, or an instrument_sim run on its own).
class StarterSimC
{
public:
    explicit StarterSimC(bool portsFromMap);
    ~StarterSimC();
    // Turns the simulated telescope by these many degrees (nothing without
    // the simulator).
    void turnTelescope(double dHzDeg, double dVDeg);
    // The telescope onto a target of the scene, or the instrument carried to
    // a set-up; false for an unknown id or without the simulator.
    bool aimAtTarget(const std::string& id, bool faceTwo);
    bool moveToSetup(const std::string& id);
    // Whether there is a simulated telescope, and the angle lines its main
    // board has answered so far.
    bool hasTelescope() const;
    // Takes the links this simulator published down (nothing without one):
    // the step before the process ends.
    void withdrawPorts() const;
    std::uint64_t angleLines() const;
    StarterSimC(const StarterSimC&) = delete;
    StarterSimC& operator=(const StarterSimC&) = delete;

private:
    std::unique_ptr<InstrumentSimC> m_sim;
};
