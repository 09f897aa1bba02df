#include "sim/InstrumentSimC.h"

#include <cstdio>
#include <filesystem>
#include <iterator>

#include "platform/PortMap.h"
#include "platform/RadioModuleDriverC.h"
#include "platform/Text.h"

namespace
{
const char16_t* const BOARD_PORTS[] = {u"COM2:", u"COM3:", u"COM5:", u"COM8:"};
// COM5: and COM8:, the radio modules' (ESP32, Bluetooth master).
constexpr size_t RADIO_BOARD_FIRST = 2;
const char16_t* const REMOTE_PORTS[] = {u"COM4:", u"COM6:", u"STM1:"};
// The ESP32 module's peers: a phone on BLE, a client of its TCP server.
const char16_t* const RADIO_PEERS[] = {u"BLE", u"TCP"};
} // namespace

InstrumentSimC::~InstrumentSimC()
{
    stop();
}

std::string InstrumentSimC::clientLinkPath(std::u16string_view name)
{
    std::string file = plat::utf16ToUtf8(name);
    if (!file.empty() && file.back() == ':')
        file.pop_back();
    return plat::instrumentRoot() + "/ports/" + file;
}

std::string InstrumentSimC::peripheralLinkPath()
{
    return plat::instrumentRoot() + "/ports/BTP";
}

const InstrumentSimC::PortT* InstrumentSimC::port(std::u16string_view name) const
{
    std::lock_guard<std::mutex> lock(m_portsLock);
    for (const PortT& p : m_ports)
        if (plat::equalsNoCase(p.name, name))
            return &p;
    return nullptr;
}

plat::Rc InstrumentSimC::start()
{
    m_sceneError.clear();
    SimSceneC scene;
    const std::string path = SimSceneC::defaultPath();
    std::error_code ec;
    if (!plat::instrumentRoot().empty() && std::filesystem::exists(path, ec) && !scene.load(path, m_sceneError))
    {
        m_sceneError = path + ": " + m_sceneError;
        stop();
        withdrawPorts();
        return plat::Rc::InvalidArgument;
    }
    return start(scene);
}

void InstrumentSimC::withdrawPorts()
{
    if (plat::instrumentRoot().empty())
        return;
    // The map's entries and the USB function's state in one write of the
    // registry (none when a clean end left nothing).
    std::vector<std::u16string> names;
    for (const char16_t* name : BOARD_PORTS)
        names.emplace_back(name);
    for (const char16_t* name : REMOTE_PORTS)
        names.emplace_back(name);
    plat::removePorts(names, true);
    for (const char16_t* name : REMOTE_PORTS)
        plat::removeLink(clientLinkPath(name));
    plat::removeLink(peripheralLinkPath());
    for (const char16_t* name : RADIO_PEERS)
        plat::removeLink(clientLinkPath(name));
}

plat::Rc InstrumentSimC::start(const SimSceneC& scene)
{
    stop();
    if (plat::instrumentRoot().empty())
        return plat::Rc::NoRoot;
    // The Bluetooth master's "link" peripheral: a pseudo-terminal whose
    // device side an outside program opens, served by the module's threads
    // from the start.
    bool linkPeripheral = false;
    for (const SimSceneC::BtPeripheralT& p : scene.btPeripherals)
        linkPeripheral = linkPeripheral || p.kind == "link";
    plat::Rc rc = plat::Rc::Ok;
    {
        std::lock_guard<std::mutex> lock(m_portsLock);
        m_ports.reserve(std::size(BOARD_PORTS) + std::size(REMOTE_PORTS));
    }
    // Every board's terminal object is there from the start; the radio
    // modules' are opened at their first power.
    for (size_t i = 0; i < std::size(BOARD_PORTS); ++i)
    {
        m_boardPorts.push_back(std::make_unique<plat::PseudoTerminalC>());
        if (i >= RADIO_BOARD_FIRST || rc != plat::Rc::Ok)
            continue;
        rc = m_boardPorts.back()->open();
        if (rc == plat::Rc::Ok)
        {
            std::lock_guard<std::mutex> lock(m_portsLock);
            m_ports.push_back({BOARD_PORTS[i], m_boardPorts.back()->devicePath(), {}});
        }
    }
    // The remote ports' cables share one relay thread.
    auto links = std::make_unique<plat::NullModemLinkC>();
    if (rc == plat::Rc::Ok)
        rc = links->open(std::size(REMOTE_PORTS));
    for (size_t i = 0; i < std::size(REMOTE_PORTS) && rc == plat::Rc::Ok; ++i)
    {
        std::string client = clientLinkPath(REMOTE_PORTS[i]);
        rc = plat::publishLink(client, links->clientPath(i));
        if (rc == plat::Rc::Ok)
        {
            std::lock_guard<std::mutex> lock(m_portsLock);
            m_ports.push_back({REMOTE_PORTS[i], links->instrumentPath(i), client});
        }
    }
    if (links->isOpen())
        m_links = std::move(links);
    if (rc == plat::Rc::Ok && linkPeripheral)
    {
        m_peripheralPort = std::make_unique<plat::PseudoTerminalC>();
        rc = m_peripheralPort->open();
        if (rc == plat::Rc::Ok)
            rc = plat::publishLink(peripheralLinkPath(), m_peripheralPort->devicePath());
    }
    if (rc == plat::Rc::Ok)
    {
        // The whole map in one durable write of the registry.
        std::vector<plat::PortMapEntryT> entries;
        for (const PortT& p : ports())
            entries.push_back({std::u16string(p.name), p.devicePath});
        rc = plat::publishPorts(entries, true);
    }
    if (rc != plat::Rc::Ok)
    {
        stop();
        withdrawPorts();
        return rc;
    }
    // The first board port is the main board's.
    m_mainBoard = std::make_unique<SimMainBoardC>(*m_boardPorts[0], scene);
    m_mainBoard->start();
    // The second is the EDM's; it looks along the main board's telescope.
    m_edm = std::make_unique<SimEdmC>(*m_boardPorts[1], scene, *m_mainBoard);
    m_edm->start();
    // The third is the ESP32 module's, powered as the radio driver says.
    m_esp32 = std::make_unique<SimEsp32C>(*m_boardPorts[RADIO_BOARD_FIRST + RADIO_ESP32], scene);
    // The fourth is the Bluetooth master module's.
    m_btMaster = std::make_unique<SimBtMasterC>(*m_boardPorts[RADIO_BOARD_FIRST + RADIO_MASTER], scene,
                                                m_peripheralPort.get());
    if (linkPeripheral && !bringUpRadio(RADIO_MASTER))
    {
        stop();
        withdrawPorts();
        return plat::Rc::IoError;
    }
    SimEsp32C* esp32 = m_esp32.get();
    SimBtMasterC* btMaster = m_btMaster.get();
    plat::RadioModuleDriverC& radio = plat::RadioModuleDriverC::instance();
    // Under the driver's lock: the instrument opens the module's port only
    // after the power-on returned, so the port is in the map by then.
    radio.setObserver([this, esp32, btMaster](plat::RadioModuleDriverC::ModuleT module, bool powered) {
        if (module == plat::RadioModuleDriverC::MODULE_ESP32)
        {
            if (powered)
                bringUpRadio(RADIO_ESP32);
            esp32->setPowered(powered);
        }
        else if (module == plat::RadioModuleDriverC::MODULE_MASTER)
        {
            if (powered)
                bringUpRadio(RADIO_MASTER);
            btMaster->setPowered(powered);
        }
    });
    if (radio.isPowered(plat::RadioModuleDriverC::MODULE_ESP32) && bringUpRadio(RADIO_ESP32))
        m_esp32->setPowered(true);
    if (radio.isPowered(plat::RadioModuleDriverC::MODULE_MASTER) && bringUpRadio(RADIO_MASTER))
        m_btMaster->setPowered(true);
    return rc;
}

bool InstrumentSimC::bringUpRadio(RadioT radio)
{
    std::lock_guard<std::mutex> lock(m_radioLock);
    if (m_radioUp[radio])
        return true;
    const size_t board = RADIO_BOARD_FIRST + size_t(radio);
    if (board >= m_boardPorts.size() || !m_esp32 || !m_btMaster)
        return false;
    plat::PseudoTerminalC& pty = *m_boardPorts[board];
    plat::Rc rc = pty.open();
    // One entry added; the map's other entries (one set by hand meanwhile
    // among them) and the USB function's state stay as they are.
    if (rc == plat::Rc::Ok)
        rc = plat::setPort(BOARD_PORTS[board], pty.devicePath());
    if (rc != plat::Rc::Ok)
    {
        std::fprintf(stderr, "instrument simulator: the port %s could not be made: %s\n",
                     plat::utf16ToUtf8(BOARD_PORTS[board]).c_str(), plat::rcName(rc));
        pty.close();
        return false;
    }
    {
        std::lock_guard<std::mutex> portsLock(m_portsLock);
        m_ports.push_back({BOARD_PORTS[board], pty.devicePath(), {}});
    }
    m_radioUp[radio] = true;
    if (radio == RADIO_MASTER)
    {
        m_btMaster->start();
        return true;
    }
    m_esp32->start();
    // The peers' links from here on (a peer of a module that was never
    // powered had nothing to talk to); the module serves without them
    // when they cannot be made.
    if (!m_esp32->openPeers(clientLinkPath(RADIO_PEERS[0]), clientLinkPath(RADIO_PEERS[1])))
        std::fprintf(stderr, "instrument simulator: the radio peers' links could not be made\n");
    return true;
}

bool InstrumentSimC::powerRadios()
{
    if (!m_esp32 || !m_btMaster)
        return false;
    const bool esp32 = bringUpRadio(RADIO_ESP32);
    const bool master = bringUpRadio(RADIO_MASTER);
    if (esp32)
        m_esp32->setPowered(true);
    if (master)
        m_btMaster->setPowered(true);
    return esp32 && master;
}

bool InstrumentSimC::isRunning() const
{
    std::lock_guard<std::mutex> lock(m_portsLock);
    return !m_ports.empty();
}

std::vector<InstrumentSimC::PortT> InstrumentSimC::ports() const
{
    // In the one order whenever a radio port was made: the boards', then
    // the remote ports' (the program on its own lists them so).
    std::lock_guard<std::mutex> lock(m_portsLock);
    std::vector<PortT> ordered;
    auto take = [&](const char16_t* name) {
        for (const PortT& p : m_ports)
            if (p.name == name)
                ordered.push_back(p);
    };
    for (const char16_t* name : BOARD_PORTS)
        take(name);
    for (const char16_t* name : REMOTE_PORTS)
        take(name);
    return ordered;
}

void InstrumentSimC::stop()
{
    // The boards go before their ports, the EDM before the board it looks
    // through. Both are told at once and then joined, so neither waits for
    // the other's stop.
    if (m_esp32)
    {
        plat::RadioModuleDriverC::instance().setObserver(nullptr);
        m_esp32->requestStop();
    }
    if (m_btMaster)
        m_btMaster->requestStop();
    if (m_edm)
        m_edm->requestStop();
    if (m_mainBoard)
        m_mainBoard->requestStop();
    m_esp32.reset();
    m_btMaster.reset();
    if (m_peripheralPort)
    {
        plat::removeLink(peripheralLinkPath());
        m_peripheralPort.reset();
    }
    m_edm.reset();
    m_mainBoard.reset();
    m_radioUp[RADIO_ESP32] = m_radioUp[RADIO_MASTER] = false;
    // No observer runs any more: the ports are this thread's alone.
    std::lock_guard<std::mutex> lock(m_portsLock);
    if (m_ports.empty() && !m_links && m_boardPorts.empty())
        return;
    // Only what this simulator wrote, with one write of the registry; a
    // path set by hand since stays.
    std::vector<plat::PortMapEntryT> entries;
    for (const PortT& p : m_ports)
        entries.push_back({std::u16string(p.name), p.devicePath});
    bool usbFunction = false;
    for (const PortT& p : m_ports)
        usbFunction = usbFunction || plat::equalsNoCase(p.name, u"STM1:");
    if (!entries.empty() || usbFunction)
        plat::withdrawPorts(entries, usbFunction);
    // The pseudo-terminal number may go to another program: no link may
    // lead a client there.
    for (const PortT& p : m_ports)
        if (!p.clientPath.empty())
            plat::removeLink(p.clientPath);
    m_links.reset();
    m_boardPorts.clear();
    m_ports.clear();
}
