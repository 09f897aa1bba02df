#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "devices/channels/BtmChannelC.h"
#include "devices/wireless/ByteRingT.h"
#include "devices/wireless/EspRequestT.h"
#include "devices/wireless/RequestSyncT.h"
#include "platform/ThreadC.h"

// What a request operation leaves for its command builder and answer
// parser: input texts, records to fill or send, and up to five numbers.
struct EspParamsT
{
    const char* text[3];
    void* data[2];
    uint32_t p[5];
};

// The manager of the ESP32 WiFi and BLE module: powers, opens and closes
// it, runs one AT request at a time (built, written, awaited), sorts every
// line the module sends into answers, unsolicited records and payload
// data, and raises module events. Built on the module channel, whose reader
// fills the receive ring; the update thread runs the engine.
//
// Request operations return 0 success, 1 refused ("ERROR", "FAIL") or
// ended by the engine's time-out, 2 another request pending (nothing
// sent), 4 the lock not obtained in 1,000 ms or the caller's wait ran out.
// With wait 0 they only start the request.
class BTEspMgr : public BtmChannelC
{
public:
    static constexpr uint32_t RING_BYTES = 1024;
    static constexpr uint32_t LINE_BYTES = 1025;
    // The line length is an 8-bit count: a longer line is dropped.
    static constexpr uint32_t LINE_LIMIT = 255;
    static constexpr uint32_t LOCK_WAIT_MS = 1000;
    static constexpr uint32_t DEFAULT_TIMEOUT_MS = 10000;
    static constexpr uint32_t OPEN_TRY_MS = 2000;
    static constexpr int OPEN_TRIES = 5;
    // The engine ends a silent request this much before the caller's wait.
    static constexpr uint32_t ENGINE_MARGIN_MS = 20;
    static constexpr uint32_t UPDATE_WAIT_MS = 10;
    static constexpr uint32_t RESET_OFF_MS = 1000;
    static constexpr uint32_t RESET_ON_MS = 500;
    // Payloads are handed on in chunks of at most this + 1 bytes.
    static constexpr uint16_t CHUNK_LIMIT = 1458;
    static constexpr uint32_t COMMAND_BYTES = 512;
    static constexpr uint32_t POWER_ON = 0x222028;
    static constexpr uint32_t POWER_OFF = 0x22202C;

    static constexpr int RC_OK = 0;
    static constexpr int RC_FAILED = 1;
    static constexpr int RC_BUSY = 2;
    static constexpr int RC_TIMEOUT = 4;
    static constexpr int RC_NO_EVENTS = 6;
    static constexpr int RC_NO_POWER = 7;
    static constexpr int RC_NO_ANSWER = 8;

    // Request codes.
    static constexpr uint16_t AT_TEST = 5, AT_RESET = 6, AT_RESTORE = 7, AT_ECHO_OFF = 8, AT_RESET_SENT = 4;
    static constexpr uint16_t AT_VERSION = 513, UART_QUERY = 514, UART_SET = 516, SLEEP_SET = 517,
                              RFPOWER_SET = 518, SYSLOG_SET = 519;
    static constexpr uint16_t BLE_INIT_QUERY = 1031, BLE_INIT_SET = 1032, BLE_ADDR_QUERY = 1033,
                              BLE_ADDR_SET = 1034, BLE_NAME_QUERY = 1035, BLE_NAME_SET = 1036,
                              BLE_SCANPARAM_QUERY = 1037, BLE_SCANPARAM_SET = 1038, BLE_SCAN = 1039,
                              BLE_SCANRSPDATA = 1040, BLE_ADVPARAM_QUERY = 1041, BLE_ADVPARAM_SET = 1042,
                              BLE_ADVDATA = 1043, BLE_ADVSTART = 1044, BLE_ADVSTOP = 1045, BLE_CONN_QUERY = 1046,
                              BLE_CONN_SET = 1047, BLE_CONNPARAM_QUERY = 1048, BLE_DISCONN = 1050,
                              BLE_DATALEN = 1051, BLE_MTU_QUERY = 1052, BLE_MTU_SET = 1053, GATTS_SRVCRE = 1056,
                              GATTS_SRVSTART = 1057, GATTS_SRVSTOP = 1058, GATTS_SRV_QUERY = 1059,
                              GATTS_CHAR_QUERY = 1060, GATTS_NTFY = 1061, GATTS_IND = 1062,
                              GATTS_SETATTR = 1063, BLE_SPPCFG = 1064, BLE_SPP = 1065;
    static constexpr uint16_t WIFI_MODE_QUERY = 1537, WIFI_MODE_SET = 1538, WIFI_JOIN_QUERY = 1539,
                              WIFI_JOIN = 1540, WIFI_LISTOPT = 1541, WIFI_LIST = 1542, WIFI_FIND = 1543,
                              SOFTAP_QUERY = 1545, SOFTAP_SET = 1546, SOFTAP_STATIONS = 1547;
    static constexpr uint16_t IP_STATUS = 1793, STATION_ADDR_QUERY = 1801, STATION_ADDR_SET = 1802,
                              IP_MUX = 1814, IP_SERVER = 1816, IP_SERVER_TIMEOUT = 1822, IP_DINFO = 1828,
                              TCP_PAYLOAD = 1830;

    static BTEspMgr* getInstance();
    static void destroyInstance();
    ~BTEspMgr() override;

    // Opening: power on and start the channel (7 when refused), reset,
    // events (6), "AT" and "ATE0" with five tries of 2,000 ms each (8).
    int openModule(EspRequestT* request, uint32_t baudRate, EspEventCallbackT callback);
    // Power off; 1 when refused (the ring then stays), else 0.
    int closeModule();
    // 0, 4 when the lock was not obtained, 8 when every try failed.
    int requestWithRetries(EspRequestT* request, uint16_t code, uint32_t timeoutMs, int tries);
    // One pass of the update thread over what the ring holds.
    int processReceived(EspRequestT* request);
    // The five request groups' state machines, then the event pass.
    int runRequest(EspRequestT* request);
    void handleResponse(EspRequestT* request, uint32_t length, const char* line);
    void dispatchEvents(EspRequestT* request);
    // AT text out on the module's port, unchanged.
    bool writeCommand(const char* text, uint32_t length);

    // Completion of requests started with wait 0.
    int awaitRequest(uint32_t timeoutMs);
    int isRequestPending() const;
    int takeRequestResult();
    void pauseRequest(uint32_t ms);
    void startRequestRecord(uint16_t code);

    // The update thread (10 ms wait on the data-arrived event, one pass).
    bool startUpdateThread();
    void stopUpdateThread();
    bool isUpdateThreadRunning() const { return m_updateThread.isRunning(); }

    EspRequestT* request() const { return m_request; }
    RequestSyncT* requestSync() { return &m_sync; }
    ByteRingT* ring() { return &m_ring; }
    // The request record the manager itself opens the module with.
    EspRequestT* ownRequest() { return &m_ownRequest; }

    // The command of a code with its parameters (without CR LF) into out:
    // its length, -1 for a code without a command, -2 when it does not fit.
    static int buildCommand(uint16_t code, const EspParamsT& params, char* out, size_t size);
    // The time-out a request operation gives the code.
    static uint32_t requestTimeout(uint16_t code);
    // A text as it may be traced: passwords and payloads left out.
    static void traceSafeText(const char* text, size_t length, char* out, size_t size);

    // Request operations, one per code.
    int atTest(EspRequestT* r, uint8_t wait);
    int atEchoOff(EspRequestT* r, uint8_t wait);
    int atReset(EspRequestT* r, uint8_t wait);
    int atRestore(EspRequestT* r, uint8_t wait);
    int atVersion(EspRequestT* r, char* text, uint32_t capacity, uint8_t wait);
    int uartQuery(EspRequestT* r, uint8_t wait);
    int uartSet(EspRequestT* r, const EspUartT* uart, uint8_t wait);
    int sleepSet(EspRequestT* r, uint32_t mode, uint8_t wait);
    int rfPowerSet(EspRequestT* r, const int32_t* powers, uint8_t wait);
    int sysLogSet(EspRequestT* r, uint32_t on, uint8_t wait);
    int bleInitQuery(EspRequestT* r, uint8_t wait);
    int bleInitSet(EspRequestT* r, uint32_t role, uint8_t wait);
    int bleAddrQuery(EspRequestT* r, uint8_t wait);
    int bleAddrSet(EspRequestT* r, const char* address, uint8_t wait);
    int bleNameQuery(EspRequestT* r, uint8_t wait);
    int bleNameSet(EspRequestT* r, const char* name, uint8_t wait);
    int bleScanParamQuery(EspRequestT* r, uint8_t wait);
    int bleScanParamSet(EspRequestT* r, const int32_t* values, uint8_t wait);
    int bleScan(EspRequestT* r, uint32_t enable, EspScanResultT* result, uint8_t wait);
    int bleScanRspData(EspRequestT* r, const char* hex, uint8_t wait);
    int bleAdvParamQuery(EspRequestT* r, uint8_t wait);
    int bleAdvParamSet(EspRequestT* r, const EspAdvParamT* param, uint8_t wait);
    int bleAdvData(EspRequestT* r, const char* hex, uint8_t wait);
    int bleAdvStart(EspRequestT* r, uint8_t wait);
    int bleAdvStop(EspRequestT* r, uint8_t wait);
    int bleConnQuery(EspRequestT* r, uint8_t wait);
    int bleConnSet(EspRequestT* r, const EspBleConnT* conn, uint8_t wait);
    int bleConnParamQuery(EspRequestT* r, uint8_t wait);
    int bleDisconnect(EspRequestT* r, uint32_t index, const char* address, uint8_t wait);
    int bleDataLen(EspRequestT* r, uint32_t index, uint32_t length, uint8_t wait);
    int bleMtuQuery(EspRequestT* r, uint8_t wait);
    int bleMtuSet(EspRequestT* r, uint32_t index, uint32_t mtu, uint8_t wait);
    int gattsServiceCreate(EspRequestT* r, uint8_t wait);
    int gattsServiceStart(EspRequestT* r, uint8_t wait);
    int gattsServiceStop(EspRequestT* r, uint8_t wait);
    int gattsServiceQuery(EspRequestT* r, EspServiceT* table, uint32_t count, uint8_t wait);
    int gattsCharQuery(EspRequestT* r, EspCharacteristicT* table, uint8_t wait);
    int gattsNotify(EspRequestT* r, const EspValueT* value, uint8_t wait);
    int gattsIndicate(EspRequestT* r, const EspValueT* value, uint8_t wait);
    int gattsSetAttr(EspRequestT* r, const EspValueT* value, uint8_t wait);
    int bleSppConfig(EspRequestT* r, uint32_t enable, const uint16_t* values, uint8_t wait);
    int bleSpp(EspRequestT* r, uint8_t wait);
    int wifiModeQuery(EspRequestT* r, uint8_t wait);
    int wifiModeSet(EspRequestT* r, uint32_t mode, uint8_t wait);
    int wifiJoinQuery(EspRequestT* r, WifiConnectionT* connection, uint8_t wait);
    int wifiJoin(EspRequestT* r, const char* ssid, const char* password, uint8_t wait);
    int wifiListOptions(EspRequestT* r, uint8_t wait);
    int wifiList(EspRequestT* r, EspApEntryT* entries, uint32_t capacity, uint8_t* count, uint8_t wait);
    int wifiFind(EspRequestT* r, const char* ssid, EspApEntryT* entry, uint8_t* count, uint8_t wait);
    int softApQuery(EspRequestT* r, uint8_t wait);
    int softApSet(EspRequestT* r, const EspSoftApT* ap, uint8_t wait);
    int softApStations(EspRequestT* r, char* first, char* second, uint32_t capacity, uint8_t wait);
    int ipStatus(EspRequestT* r, uint8_t wait);
    int stationAddrQuery(EspRequestT* r, EspStationAddressT* address, char* text, uint32_t capacity,
                         uint8_t wait);
    int stationAddrSet(EspRequestT* r, const char* address, uint8_t wait);
    int ipMux(EspRequestT* r, uint32_t mode, uint8_t wait);
    int ipServer(EspRequestT* r, const EspServerT* server, uint8_t wait);
    int ipServerTimeout(EspRequestT* r, uint32_t seconds, uint8_t wait);
    int ipDinfo(EspRequestT* r, uint32_t mode, uint8_t wait);

protected:
    BTEspMgr();
    bool startModuleReader() override;
    void stopModuleReader() override;

private:
    static constexpr int GROUPS = 5;

    int startRequest(EspRequestT* r, uint16_t code, const EspParamsT& params, uint8_t wait);
    void endRequest(EspRequestT* r, int group);
    void releasePayloadHold(EspRequestT* r);
    bool holdForPayload(EspRequestT* r, uint16_t code);
    bool powerOnChannel();
    void resetModule();
    void takeTcpByte(EspRequestT* r, uint8_t byte);
    void takeGattByte(EspRequestT* r, uint8_t byte);
    void takeLineByte(EspRequestT* r, uint8_t byte);
    int parseAnswer(EspRequestT* r, const char* line, uint32_t length);
    void handleUnsolicited(EspRequestT* r, const char* line, uint32_t length);
    void handleGattWrite(EspRequestT* r, const char* line, uint32_t length);
    void handleIpdHeader(EspRequestT* r, const char* line);
    void handleLinkRecord(EspRequestT* r, const char* line);
    void deliver(EspRequestT* r, EspLinkT* link, uint8_t* data, uint32_t length);
    void writeValueData(EspRequestT* r);
    void runReader(plat::ThreadC& thread);
    void runUpdate(plat::ThreadC& thread);

    RequestSyncT m_sync;
    ByteRingT m_ring;
    uint8_t m_ringStorage[RING_BYTES];
    uint8_t m_lineLength = 0;
    char m_line[LINE_BYTES];
    bool m_dropping = false;
    EspParamsT m_params{};
    EspRequestT* m_request = nullptr;
    uint16_t m_groupState[GROUPS] = {};
    // The pending code was set by payload reception, not by a request.
    bool m_payloadHold = false;
    EspRequestT m_ownRequest;
    plat::ThreadC m_updateThread;
    plat::ThreadC m_connectThread;
    plat::ThreadC m_dataThread;
    plat::ThreadC m_readerThread;
    plat::SyncEventC m_dataReady;
    std::atomic<uint8_t> m_updateStop{1};
    std::atomic<uint8_t> m_connectStop{1};
};
