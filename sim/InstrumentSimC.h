#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/InstrumentRoot.h"
#include "platform/PseudoTerminalC.h"
#include "sim/SimBtMasterC.h"
#include "sim/SimEdmC.h"
#include "sim/SimEsp32C.h"
#include "sim/SimMainBoardC.h"
#include "sim/SimSceneC.h"

// The simulated instrument's serial side. The board ports (COM2: main board,
// COM3: EDM, COM5: ESP32 radio module) are pseudo-terminals whose master side the simulated boards
// serve; the remote channels (COM4: cable, COM6: virtual port, STM1: USB
// serial function) are null-modem links whose client end an outside program
// opens. The client ends are published in the instrument root as
// "ports/<name>" (symbolic links, the same names at every start), the port
// map gets the instrument ends and the USB function is marked active.
// The radio modules' ports (COM5:, COM8:) and the ESP32 module's peers
// (ports/BLE, ports/TCP) are made when the radio module driver "BTM1:"
// first powers the module (the instrument powers a module before it opens
// its port), each added to the port map with one write: a start that never
// switches a radio on makes four terminals and three threads fewer.
class InstrumentSimC
{
public:
    struct PortT
    {
        std::u16string name;      // "COM4:"
        std::string devicePath;   // what the instrument opens
        std::string clientPath;   // published link of the client end ("" for board ports)
    };

    InstrumentSimC() = default;
    ~InstrumentSimC();
    InstrumentSimC(const InstrumentSimC&) = delete;
    InstrumentSimC& operator=(const InstrumentSimC&) = delete;

    // Needs the instrument root. The scene is "<root>/sim/scene.txt" when
    // that file exists (a scene that cannot be read fails the start with
    // InvalidArgument and the reason in sceneError), else the built-in one.
    // On failure nothing stays made and the ports are withdrawn.
    plat::Rc start();
    // The same with a scene given by the caller.
    plat::Rc start(const SimSceneC& scene);
    const std::string& sceneError() const { return m_sceneError; }
    // The main board on "COM2:" while running, else none.
    SimMainBoardC* mainBoard() const { return m_mainBoard.get(); }
    // The EDM on "COM3:" while running, else none.
    SimEdmC* edm() const { return m_edm.get(); }
    // The ESP32 module on "COM5:" while running, else none. It follows the
    // power of the radio module driver "BTM1:" of this process; its port
    // and peers are there from its first power on.
    SimEsp32C* esp32() const { return m_esp32.get(); }
    // The Bluetooth master module on "COM8:" while running, else none; it
    // follows the master module's power of "BTM1:". With a "link"
    // peripheral in the scene the peripheral's end is "<root>/ports/BTP"
    // and the module's port is made at the start.
    SimBtMasterC* btMaster() const { return m_btMaster.get(); }
    // Both radio modules' ports made now and the modules powered, whatever
    // the driver says (the simulator as a program of its own, whose
    // instrument powers nothing here). False when a port could not be made.
    bool powerRadios();
    static std::string peripheralLinkPath();
    // Ends the links, takes the entries out of the port map again and
    // removes the client links (a pseudo-terminal number may be reused by
    // another program).
    void stop();
    bool isRunning() const;
    // The ports made so far (a radio module's from its first power on).
    std::vector<PortT> ports() const;
    // Stays valid while the simulator runs.
    const PortT* port(std::u16string_view name) const;

    // "<root>/ports/COM4" for "COM4:".
    static std::string clientLinkPath(std::u16string_view name);
    // Takes every port name of the simulator out of the port map, removes
    // the client links and marks the USB function inactive, whoever wrote
    // them: what an earlier run left (a killed process never stops its
    // simulator) names pseudo-terminals that other programs may own by now.
    static void withdrawPorts();

private:
    enum RadioT
    {
        RADIO_ESP32,
        RADIO_MASTER
    };
    // Makes the module's port, adds it to the port map and starts the
    // module's threads (the ESP32's with its peers), once per run.
    bool bringUpRadio(RadioT radio);

    std::vector<std::unique_ptr<plat::PseudoTerminalC>> m_boardPorts;
    std::unique_ptr<SimMainBoardC> m_mainBoard;
    std::unique_ptr<SimEdmC> m_edm;
    std::unique_ptr<SimEsp32C> m_esp32;
    std::unique_ptr<plat::PseudoTerminalC> m_peripheralPort;
    std::unique_ptr<SimBtMasterC> m_btMaster;
    std::string m_sceneError;
    std::unique_ptr<plat::NullModemLinkC> m_links;
    // Written by the start and by a radio's bring-up (the instrument's
    // thread, through the driver's observer); room for every port is
    // reserved at the start, so a PortT handed out stays where it is.
    mutable std::mutex m_portsLock;
    std::vector<PortT> m_ports;
    bool m_radioUp[2] = {false, false};
    std::mutex m_radioLock;
};
