#pragma once
#include <memory>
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
    // power of the radio module driver "BTM1:" of this process.
    SimEsp32C* esp32() const { return m_esp32.get(); }
    // The Bluetooth master module on "COM8:" while running, else none; it
    // follows the master module's power of "BTM1:". With a "link"
    // peripheral in the scene the peripheral's end is "<root>/ports/BTP".
    SimBtMasterC* btMaster() const { return m_btMaster.get(); }
    static std::string peripheralLinkPath();
    // Ends the links, takes the entries out of the port map again and
    // removes the client links (a pseudo-terminal number may be reused by
    // another program).
    void stop();
    bool isRunning() const { return !m_ports.empty(); }
    const std::vector<PortT>& ports() const { return m_ports; }
    const PortT* port(std::u16string_view name) const;

    // "<root>/ports/COM4" for "COM4:".
    static std::string clientLinkPath(std::u16string_view name);
    // Takes every port name of the simulator out of the port map, removes
    // the client links and marks the USB function inactive, whoever wrote
    // them: what an earlier run left (a killed process never stops its
    // simulator) names pseudo-terminals that other programs may own by now.
    static void withdrawPorts();

private:
    std::vector<std::unique_ptr<plat::PseudoTerminalC>> m_boardPorts;
    std::unique_ptr<SimMainBoardC> m_mainBoard;
    std::unique_ptr<SimEdmC> m_edm;
    std::unique_ptr<SimEsp32C> m_esp32;
    std::unique_ptr<plat::PseudoTerminalC> m_peripheralPort;
    std::unique_ptr<SimBtMasterC> m_btMaster;
    std::string m_sceneError;
    std::unique_ptr<plat::NullModemLinkC> m_links;
    std::vector<PortT> m_ports;
};
