#include "sim/InstrumentSimC.h"

#include <filesystem>
#include <iterator>

#include "platform/PortMap.h"
#include "platform/RadioModuleDriverC.h"
#include "platform/Text.h"

namespace
{
const char16_t* const BOARD_PORTS[] = {u"COM2:", u"COM3:", u"COM5:", u"COM8:"};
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
    plat::Rc rc = plat::Rc::Ok;
    for (const char16_t* name : BOARD_PORTS)
    {
        auto pty = std::make_unique<plat::PseudoTerminalC>();
        rc = pty->open();
        if (rc != plat::Rc::Ok)
            break;
        m_ports.push_back({name, pty->devicePath(), {}});
        m_boardPorts.push_back(std::move(pty));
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
            m_ports.push_back({REMOTE_PORTS[i], links->instrumentPath(i), client});
    }
    if (links->isOpen())
        m_links = std::move(links);
    // The Bluetooth master's "link" peripheral: a pseudo-terminal whose
    // device side an outside program opens.
    bool linkPeripheral = false;
    for (const SimSceneC::BtPeripheralT& p : scene.btPeripherals)
        linkPeripheral = linkPeripheral || p.kind == "link";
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
        for (const PortT& p : m_ports)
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
    m_esp32 = std::make_unique<SimEsp32C>(*m_boardPorts[2], scene);
    m_esp32->start();
    SimEsp32C* esp32 = m_esp32.get();
    // The fourth is the Bluetooth master module's.
    m_btMaster = std::make_unique<SimBtMasterC>(*m_boardPorts[3], scene, m_peripheralPort.get());
    m_btMaster->start();
    SimBtMasterC* btMaster = m_btMaster.get();
    plat::RadioModuleDriverC& radio = plat::RadioModuleDriverC::instance();
    radio.setObserver([esp32, btMaster](plat::RadioModuleDriverC::ModuleT module, bool powered) {
        if (module == plat::RadioModuleDriverC::MODULE_ESP32)
            esp32->setPowered(powered);
        else if (module == plat::RadioModuleDriverC::MODULE_MASTER)
            btMaster->setPowered(powered);
    });
    m_esp32->setPowered(radio.isPowered(plat::RadioModuleDriverC::MODULE_ESP32));
    m_btMaster->setPowered(radio.isPowered(plat::RadioModuleDriverC::MODULE_MASTER));
    if (!m_esp32->openPeers(clientLinkPath(RADIO_PEERS[0]), clientLinkPath(RADIO_PEERS[1])))
    {
        stop();
        withdrawPorts();
        return plat::Rc::IoError;
    }
    return rc;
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
    if (m_ports.empty() && !m_links && m_boardPorts.empty())
        return;
    // Only what this simulator wrote, with one write of the registry; a
    // path set by hand since stays.
    std::vector<plat::PortMapEntryT> entries;
    for (const PortT& p : m_ports)
        entries.push_back({std::u16string(p.name), p.devicePath});
    if (!entries.empty() || port(u"STM1:") != nullptr)
        plat::withdrawPorts(entries, port(u"STM1:") != nullptr);
    // The pseudo-terminal number may go to another program: no link may
    // lead a client there.
    for (const PortT& p : m_ports)
        if (!p.clientPath.empty())
            plat::removeLink(p.clientPath);
    m_links.reset();
    m_boardPorts.clear();
    m_ports.clear();
}
