#include "devices/remote/UpdateRequestsC.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string>
#include <vector>

#include "devices/EventMgr/EventMgrC.h"
#include "devices/Loader/FWRefresherIC.h"
#include "devices/SPLMgr/CPLMgr.h"
#include "devices/SPLMgr/StatusPoolIC.h"
#include "devices/SystemUtility/FlashDiskC.h"
#include "devices/TMCMgr/TMCMgrIC.h"
#include "devices/interface/CDunvInterface.h"
#include "devices/remote/FComMsgHandler.h"
#include "devices/remote/RequestTableC.h"
#include "devices/sensors/EDMCtrlC.h"
#include "devices/wireless/BTEspMgrIC.h"
#include "platform/ClockC.h"
#include "platform/DataFlashDriverC.h"
#include "platform/DebugOutput.h"
#include "platform/FileC.h"
#include "platform/FileSystem.h"
#include "platform/StreamDeviceC.h"

namespace
{
using UrqArgsT = RequestTableC::ArgumentsT;

const char* const URQ_SOURCE = "devices/remote/UpdateRequestsC.cpp";
const char* const URQ_CATEGORY = "REMOTE";
const char* const URQ_NOT_READY = "%%F1P,0,%s:0,Key Monitor thread not ready yet\r\n";
constexpr uint32_t URQ_RESTART_REQUEST = 16850960;
constexpr size_t URQ_SPEED_ARGUMENT = 11;
constexpr size_t URQ_SERIAL_DIGITS = 10;
constexpr unsigned short URQ_STATUS_BLUETOOTH = 74;
constexpr unsigned short URQ_STATUS_WIFI = 127;
constexpr unsigned short URQ_STATUS_BATTERY = 90;

// The update parameters, in the order of URQ_PARAMETER_IDS.
constexpr int32_t URQ_PARAMETER_IDS[] = {30001, 30002, 30009, 30012, 30017, 30018, 30019};
std::atomic<uint32_t> g_UpdateParameters[std::size(URQ_PARAMETER_IDS)];

void urqKeep(int32_t id, uint32_t value)
{
    for (size_t i = 0; i < std::size(URQ_PARAMETER_IDS); ++i)
        if (URQ_PARAMETER_IDS[i] == id)
            g_UpdateParameters[i].store(value);
}

// The argument as a signed 32-bit integer (the usual conversion's low 32 bits).
uint32_t urqInteger(const std::string& text)
{
    return uint32_t(static_cast<unsigned long>(std::strtol(text.c_str(), nullptr, 10)));
}

short urqStatus(unsigned short id, short& value)
{
    value = 0;
    StatusPoolIC* pool = StatusPoolIC::instance();
    return pool != nullptr ? pool->getStatus(id, value) : short(DEV_RC_REFUSED);
}

void urqSetStatus(unsigned short id, short value)
{
    if (StatusPoolIC* pool = StatusPoolIC::instance())
        pool->setStatus(id, value);
}

bool urqTransactionReply(RequestTableC& t, const std::string& tr, int code)
{
    return t.send("%F1P,0," + tr + ":" + std::to_string(code) + "\r\n");
}

// ---- update parameters ------------------------------------------------------------------------

template <int32_t ID>
bool urqSignedParameter(RequestTableC& t, const std::string&, const UrqArgsT& a)
{
    if (a.size() != 1)
    {
        if (ID == 30017)
            plat::debugOutput(URQ_SOURCE, URQ_CATEGORY, "STR_FCOM_INVALID_PARAM\r\n");
        return t.replyCode(RequestTableC::RC_BAD_ARGUMENTS);
    }
    uint32_t value = urqInteger(a[0]);
    if (ID == 30012)
        value = value == 0 ? 1572864u : value == 1 ? 1835008u : 0u;
    else if (ID == 30017)
        value = value == 1 ? 20480u : 0u;
    urqKeep(ID, value);
    return t.send("%F1P,0,0:0\r\n");
}

bool urqSerialParameter(RequestTableC& t, const std::string&, const UrqArgsT& a)
{
    if (a.size() != 1 || a[0].size() != URQ_SERIAL_DIGITS ||
        !std::all_of(a[0].begin(), a[0].end(), [](char c) { return c >= '0' && c <= '9'; }))
        return t.replyCode(RequestTableC::RC_BAD_ARGUMENTS);
    urqKeep(30002, FComMsgHandler::parseDecimalDigits(a[0].c_str(), URQ_SERIAL_DIGITS));
    return t.send("%F1P,0,0:0\r\n");
}

// ---- restart, battery, erase ---------------------------------------------------------------------

bool urqRestart(RequestTableC& t, const std::string& tr, const UrqArgsT&)
{
    if (CPLMgr* pool = dynamic_cast<CPLMgr*>(StatusPoolIC::instance()))
    {
        pool->preparePowerOff();
        if (pool->saveToFile() != DEV_RC_OK)
            plat::debugOutput(URQ_SOURCE, URQ_CATEGORY, "FAIL:%s,%d\n", ".\\FCom\\FComMsgHandler", 2016);
    }
    const bool sent = urqTransactionReply(t, tr, 0);
    // The client has its reply before the instrument goes.
    plat::sleepMs(UpdateRequestsC::RESTART_DELAY_MS);
    plat::debugOutput(URQ_SOURCE, URQ_CATEGORY, "restart by remote request\n");
    plat::StreamDeviceC battery;
    if (battery.open(u"BAT1:") != plat::Rc::Ok ||
        !battery.deviceIoControl(URQ_RESTART_REQUEST, nullptr, 0, nullptr, 0))
        plat::debugOutput(URQ_SOURCE, URQ_CATEGORY, "IOCTL_HAL_OEM_REBOOT Failed!\r\n");
    battery.close();
    return sent;
}

bool urqBatteryCheck(RequestTableC& t, const std::string&, const UrqArgsT& a)
{
    if (!a.empty())
        return t.replyCode(RequestTableC::RC_BAD_ARGUMENTS);
    short level = 0;
    urqStatus(URQ_STATUS_BATTERY, level);
    return t.replyCode(level < UpdateRequestsC::BATTERY_LOW ? UpdateRequestsC::RC_BATTERY_LOW : 0);
}

bool urqEraseFlashDisk(RequestTableC& t, const std::string&, const UrqArgsT& a)
{
    if (!a.empty())
        return t.replyCode(RequestTableC::RC_BAD_ARGUMENTS);
    short rc = UpdateRequestsC::RC_ERASE_FAILED;
    FWRefresherIC* refresher = FWRefresherIC::instance();
    if (refresher == nullptr)
    {
        plat::debugOutput(URQ_SOURCE, URQ_CATEGORY, "flash disk not erased: no firmware refresher\n");
    }
    else
    {
        // Opened for the erase and closed after it.
        FlashDiskC flash;
        rc = refresher->erase(flash) == 0 ? 0 : UpdateRequestsC::RC_ERASE_FAILED;
    }
    return t.replyCode(rc);
}

// ---- EDM line settings --------------------------------------------------------------------------

bool urqEdmSpeed(RequestTableC& t, const std::string& tr, const UrqArgsT& a)
{
    if (a.size() != 1 || a[0].size() != URQ_SPEED_ARGUMENT)
        return t.replyCode(RequestTableC::RC_BAD_ARGUMENTS);
    const std::string family = a[0].substr(5, 3);
    const char speed = a[0][9];
    if ((family != "670" && family != "671" && family != "672") || speed < '0' || speed > '2')
        return t.replyCode(RequestTableC::RC_BAD_ARGUMENTS);
    static const uint32_t URQ_BAUDS[] = {19200, 38400, 57600};
    const uint32_t baud = URQ_BAUDS[speed - '0'];
    if (TMCMgrIC* tmc = TMCMgrIC::instance())
        tmc->queueEdmText((a[0] + "\r\n").c_str(), 1);
    // The EDM thread sends the command at the old speed first.
    plat::sleepMs(UpdateRequestsC::EDM_SPEED_WAIT_MS);
    EDMCtrlC* edm = EDMCtrlC::existingInstance();
    // A port that refused the new speed no longer matches the EDM's: say so.
    const bool applied = edm != nullptr && edm->applyPortSettings(baud, 8, 0);
    return urqTransactionReply(t, tr, applied ? 0 : RequestTableC::RC_ACTION_FAILED);
}

bool urqEdmPortReset(RequestTableC& t, const std::string& tr, const UrqArgsT&)
{
    if (EDMCtrlC* edm = EDMCtrlC::existingInstance())
        edm->applyPortSettings(19200, 7, 2);
    return urqTransactionReply(t, tr, 0);
}

// ---- update check file ----------------------------------------------------------------------------

bool urqCopyUpdateCheck(RequestTableC&, const std::string&, const UrqArgsT&)
{
    const std::u16string source = UpdateRequestsC::UPDATE_CHECK_FILE;
    const std::u16string target = UpdateRequestsC::UPDATE_CHECK_FOLDER + source.substr(source.rfind(u'\\') + 1);
    plat::debugOutput(URQ_SOURCE, URQ_CATEGORY, "~~before copy~~\r\n");
    const bool copied = plat::copyFile(source, target, false) == plat::Rc::Ok;
    plat::debugOutput(URQ_SOURCE, URQ_CATEGORY, "~~copy finsih %d~~\r\n", copied ? 1 : 0);
    // No reply: the computer learns of the copy by what follows.
    return true;
}

// ---- device messages and keys ----------------------------------------------------------------------

bool urqDeviceMessage(RequestTableC& t, const std::string& tr, const UrqArgsT& a)
{
    if (EventMgrC::getInstance() == nullptr)
        return t.reply(127, URQ_NOT_READY, tr.c_str());
    if (a.size() != 1 || a[0].size() != 1 || a[0][0] < '0' || a[0][0] > '3')
        return t.replyCode(RequestTableC::RC_BAD_ARGUMENTS);
    if (CDunvInterface* dunv = CDunvInterface::GetInstance())
        dunv->AddEvent(ADD_EVENT_MSG_REQUEST, double(a[0][0] - '0'), 0.0, 0.0);
    return t.send("%F1P,0,0:\r\n");
}

bool urqKeyPress(RequestTableC& t, const std::string&, const UrqArgsT& a)
{
    if (a.size() != 1)
        return t.replyCode(RequestTableC::RC_BAD_ARGUMENTS);
    if (CDunvInterface* dunv = CDunvInterface::GetInstance())
        dunv->AddEvent(ADD_EVENT_KEY, double(int32_t(urqInteger(a[0]))), 0.0, 0.0);
    return t.send("%F1P,0,0:0\r\n");
}

// ---- Bluetooth ------------------------------------------------------------------------------------

bool urqBluetooth(RequestTableC& t, const std::string&, const UrqArgsT& a)
{
    if (a.size() != 1)
        return t.replyCode(RequestTableC::RC_BAD_ARGUMENTS);
    const bool on = urqInteger(a[0]) != 0;
    short bluetooth = 0;
    urqStatus(URQ_STATUS_BLUETOOTH, bluetooth);
    BTEspMgrIC* esp = BTEspMgrIC::instance();
    if (on && bluetooth != 1)
    {
        if (esp == nullptr)
            return t.replyCode(RequestTableC::RC_ACTION_FAILED);
        urqSetStatus(URQ_STATUS_BLUETOOTH, 0);
        urqSetStatus(URQ_STATUS_WIFI, 0);
        esp->stopBle();
        plat::sleepMs(UpdateRequestsC::BLUETOOTH_WAIT_MS);
        if (esp->startBle() != 1)
            return t.replyCode(RequestTableC::RC_ACTION_FAILED);
        urqSetStatus(URQ_STATUS_BLUETOOTH, 1);
    }
    else if (!on && bluetooth == 1)
    {
        if (esp != nullptr)
            esp->stopBle();
        urqSetStatus(URQ_STATUS_BLUETOOTH, 0);
    }
    return t.send("%F1P,0,0:0\r\n");
}

// ---- data-flash copy --------------------------------------------------------------------------------

bool urqDataFlashCopy(RequestTableC& t, const std::string& tr, const UrqArgsT& a)
{
    if (a.size() != 2)
        return t.replyCode(RequestTableC::RC_BAD_ARGUMENTS);
    const long long offset = std::strtoll(a[0].c_str(), nullptr, 10);
    const long long length = std::strtoll(a[1].c_str(), nullptr, 10);
    // The buffer is never sized by the request beyond what the flash holds.
    const long long size = plat::DataFlashDriverC::PARTITION_SIZE;
    if (offset < 0 || length <= 0 || offset > size || length > size - offset)
        return t.replyCode(RequestTableC::RC_BAD_ARGUMENTS);
    std::vector<uint8_t> buffer(size_t(length), 0);
    int rc = 1;
    // A failed read writes no file: a copy of nothing would pass for the flash.
    if (FlashDiskC::getInstance()->access(FlashDiskC::MODE_READ, uint32_t(offset), uint32_t(length),
                                          buffer.data()) == FlashDiskC::RC_OK)
    {
        // A new stick has no System folder yet; without a stick there is none to make.
        if (plat::isDirectory(UpdateRequestsC::STICK_FOLDER))
            plat::createDirectory(UpdateRequestsC::DATA_FLASH_FOLDER);
        plat::FileC file;
        if (file.open(UpdateRequestsC::DATA_FLASH_COPY, plat::FileAccessT::ReadWrite,
                      plat::FileCreateT::CreateAlways) == plat::Rc::Ok &&
            file.write(buffer.data(), buffer.size()) == plat::Rc::Ok && file.close() == plat::Rc::Ok)
            rc = 0;
    }
    return urqTransactionReply(t, tr, rc);
}

struct UrqEntryT
{
    int32_t id;
    RequestTableC::HandlerT handler;
};

const UrqEntryT URQ_ENTRIES[] = {
    {30001, urqSignedParameter<30001>},
    {30002, urqSerialParameter},
    {30004, urqRestart},
    {30005, urqBatteryCheck},
    {30006, urqEraseFlashDisk},
    {30007, urqEdmSpeed},
    {30008, urqEdmPortReset},
    {30009, urqSignedParameter<30009>},
    {30012, urqSignedParameter<30012>},
    {30017, urqSignedParameter<30017>},
    {30018, urqSignedParameter<30018>},
    {30019, urqSignedParameter<30019>},
    {30020, urqCopyUpdateCheck},
    {30021, urqDeviceMessage},
    {30022, urqKeyPress},
    {30023, urqBluetooth},
    {88888, urqDataFlashCopy},
};
} // namespace

void UpdateRequestsC::addTo(RequestTableC& table)
{
    for (const UrqEntryT& e : URQ_ENTRIES)
        table.add(e.id, e.handler);
}

uint32_t UpdateRequestsC::parameter(int32_t id)
{
    for (size_t i = 0; i < std::size(URQ_PARAMETER_IDS); ++i)
        if (URQ_PARAMETER_IDS[i] == id)
            return g_UpdateParameters[i].load();
    return 0;
}

void UpdateRequestsC::resetParameters()
{
    for (std::atomic<uint32_t>& p : g_UpdateParameters)
        p.store(0);
}
