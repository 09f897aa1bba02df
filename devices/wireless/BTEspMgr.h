#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "devices/channels/BtmChannelC.h"
#include "devices/wireless/BTEspMgrIC.h"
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
//
// On top of the engine: the radio operations (module start and stop, BLE
// service, WiFi station, access-point list and join) that fill the
// BTEspMgrIC slot, the connect thread that keeps BLE advertising while no
// phone is connected, and the data path: payloads from peers become command
// lines for the channel's dispatcher on the data thread, and the
// dispatcher's replies go back through the module ("AT+CIPSEND" on the TCP
// link, indications of MTU - 3 bytes over BLE). Radio operations return 1
// on success, 0 on failure.
class BTEspMgr : public BtmChannelC, public BTEspMgrIC
{
public:
    static constexpr uint32_t RING_BYTES = 1024;
    // How long the module's reader waits for room in a full ring, and in
    // steps of how long.
    static constexpr uint32_t RING_ROOM_WAIT_MS = 2000;
    static constexpr uint32_t RING_ROOM_STEP_MS = 10;
    static constexpr uint32_t LINE_BYTES = 1025;
    // The line length is an 8-bit count: a longer line is dropped.
    static constexpr uint32_t LINE_LIMIT = 255;
    // "+WRITE:" connection, service, characteristic, descriptor, length, then
    // the value: its head ends at this comma.
    static constexpr long GATT_HEAD_COMMAS = 5;
    // The module sends a write's value with its head, in one piece: a value
    // whose bytes have stopped for this long was announced longer than it
    // is (delivered or passed over alike), and what comes next is the
    // module's own output again.
    static constexpr uint32_t VALUE_QUIET_MS = 500;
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

    // The data path.
    static constexpr uint32_t DISPATCH_BYTES = EspRequestT::PAYLOAD_BYTES;
    static constexpr uint32_t DISPATCH_COPY_LIMIT = 1459;
    static constexpr int DISPATCH_QUEUE = 8;
    static constexpr uint32_t READER_TEXT_LIMIT = 500;
    static constexpr uint32_t SEND_BLOCK_LIMIT = 512;
    static constexpr uint32_t SEND_START_WAIT_MS = 3000;
    static constexpr uint32_t SPP_EXIT_WAIT_MS = 2000;
    // The radio operations.
    static constexpr uint32_t CONNECT_PASS_MS = 50;
    static constexpr uint32_t PEER_POLL_MS = 100;
    static constexpr int SERVICE_TRIES = 3;
    static constexpr int TCP_SERVER_TRIES = 3;
    static constexpr uint16_t TCP_SERVER_PORT = 8080;
    static constexpr uint16_t AP_SERVER_PORT = 80;
    static constexpr uint32_t TCP_TIMEOUT_S = 3600;
    static constexpr uint32_t JOIN_SETTLE_MS = 500;
    static constexpr uint32_t NAME_ENTRY_BYTES = 30;
    static constexpr uint32_t SSID_LISTED = 20;
    static constexpr uint32_t TYPE_TEXT_LIMIT = 19;
    static constexpr uint32_t BLE_NAME_BYTES = 33;
    static constexpr uint32_t VERSION_BYTES = 256;
    // The default model name of the BLE name and the edition word that
    // makes a type text fall back to it.
    static constexpr const char* DEFAULT_MODEL = "ORLA";
    static constexpr const char* EDITION_WORD = "LITE";

    static BTEspMgr* getInstance();
    static void destroyInstance();
    ~BTEspMgr() override;

    // ---- radio operations (1 success, 0 failure) --------------------------------------------
    bool init() override;
    bool btCommStart() override;
    bool btCommStop() override;
    int startBle() override;
    int stopBle() override;
    // type 1 station, 2 access point (its stored name and password apply).
    int startWifi(int type) override;
    int stopWifi() override;
    // Entries of 30 bytes; SSIDs cut to 20 characters, empty ones skipped.
    int searchWifi(char* list, int capacity) override;
    // Joins, copies the station address into address (16 bytes), starts
    // the TCP server on port 8080.
    int connectWifi(char* ssid, char* password, char* address) override;
    bool isBtConnected() override;
    int joinAndGetRssi(const char* ssid, const char* password, int32_t& rssi);
    // The "AT+GMR" text appended to text (capacity bytes); 1 on success.
    int getModuleVersion(char* text, uint32_t capacity);
    int setSysLog(uint32_t value);
    int queryMtuWhenConnected();
    int notifyPeer(uint32_t length, const uint8_t* data);
    // The slot's adapters.
    short queryVersion(char* text, size_t size) override;
    int joinAccessPoint(const char* ssid, const char* password, WifiConnectionT& connection) override;
    // "AT+CWJAP", then the station address (at most size - 1 characters).
    int joinAccessPoint(const char* ssid, const char* password, char* address, size_t size);
    // "AT+CIPSERVER" on the port and "AT+CIPSTO", each tried at most three
    // times; 1 when both succeeded.
    int startTcpServer(uint16_t port);
    // The BLE service's six configuration commands; 0 or the failing result.
    int configureBle(const char* name);

    // The BLE device name "%s_%07u" of the type text (the default model name
    // when it lacks that or holds the edition word) and the serial number.
    static void buildBleName(const char* typeText, double serial, char* out, size_t size);
    // The advertising (scanResponse false) or scan-response data as hex text.
    static void buildAdvertising(const char* name, bool scanResponse, char* out, size_t size);

    bool isModuleStarted() const { return m_moduleStarted.load() != 0; }
    bool isBleStarted() const { return m_bleStarted.load() != 0; }
    bool isStationStarted() const { return m_stationStarted.load() != 0; }
    bool isAccessPointStarted() const { return m_apStarted.load() != 0; }
    bool isConnectThreadRunning() const { return m_connectThread.isRunning(); }

    // ---- data path --------------------------------------------------------------------------
    // How long a TCP send waits for "SEND OK": it grows with the length.
    static uint32_t sendCompleteWait(uint32_t length);
    // The reply to the peer through the module (radio mode 1: "AT+CIPSEND"
    // on the reply link; 2: indications in chunks of MTU - 3).
    bool sendThroughModule(int mode, const void* data, unsigned long length, unsigned long& written) override;
    // The engine's event callback: payloads queue for the data thread.
    static void onModuleEvent(ESP_EVENT event, EspEventRecordT* record);
    // Takes one payload; false when the queue is full (the payload is
    // dropped and traced). What is dropped (a whole payload, or what is
    // beyond the buffer) is not lost silently: the line it cuts reaches the
    // channel as a line too long, never as a shorter line of its own.
    bool queueModuleLine(const uint8_t* data, uint32_t length);
    // Leaves the module's serial profile while a BLE peer is connected.
    void exitSppMode();
    // Lines that waited in the queue or were dropped since the start.
    uint32_t droppedLines() const { return m_droppedLines.load(); }
    bool isDataThreadRunning() const { return m_dataThread.isRunning(); }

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
    // What a caller's request waits on for its turn (tests see who waits).
    const plat::SyncEventC& callerTurn() const { return m_callerTurn; }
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
    int startRequestInTurn(EspRequestT* r, uint16_t code, const EspParamsT& params, uint8_t wait);
    void endRequest(EspRequestT* r, int group);
    void releasePayloadHold(EspRequestT* r);
    bool holdForPayload(EspRequestT* r, uint16_t code);
    bool powerOnChannel();
    void resetModule();
    void takeTcpByte(EspRequestT* r, uint8_t byte);
    void takeGattByte(EspRequestT* r, uint8_t byte);
    // A write's value is still due (delivered or passed over).
    bool gattValueDue(const EspRequestT* r) const;
    // Gives up a write's value that stopped coming.
    void endGattValue(EspRequestT* r);
    void takeLineByte(EspRequestT* r, uint8_t byte);
    int parseAnswer(EspRequestT* r, const char* line, uint32_t length);
    void handleUnsolicited(EspRequestT* r, const char* line, uint32_t length);
    void handleGattWrite(EspRequestT* r, const char* line, uint32_t length);
    void handleIpdHeader(EspRequestT* r, const char* line);
    void handleLinkRecord(EspRequestT* r, const char* line);
    void deliver(EspRequestT* r, EspLinkT* link, uint8_t* data, uint32_t length);
    void writeValueData(EspRequestT* r);
    void runReader(plat::ThreadC& thread);
    void readerTakes(const uint8_t* bytes, unsigned long count);
    void toRing(const char* text, uint32_t length);
    void runUpdate(plat::ThreadC& thread);
    void runConnect(plat::ThreadC& thread);
    void runData(plat::ThreadC& thread);
    void dispatchModuleLine(const char* line);
    bool writeRawBytes(const void* data, unsigned long length);
    bool sendChunk(int mode, const uint8_t* data, uint32_t length);
    bool blePeerConnected() const;
    void startConnectThread();
    void stopConnectThread();
    void startDataThread();

    struct DispatchLineT
    {
        uint32_t length;
        char text[DISPATCH_BYTES];
        // Payloads dropped after this one, before the next one queued.
        bool cut;
        ComChannelC::LostBytesT lost;
    };

    RequestSyncT m_sync;
    // Set while no thread is inside a request operation. The application and
    // the connect thread share one request record: without a turn, a request
    // of one met the other's pending request and was refused as busy.
    plat::SyncEventC m_callerTurn{false, true};
    ByteRingT m_ring;
    uint8_t m_ringStorage[RING_BYTES];
    uint8_t m_lineLength = 0;
    char m_line[LINE_BYTES];
    bool m_dropping = false;
    // Bytes still due of a write's value that is not delivered.
    uint16_t m_gattSkip = 0;
    // When the head or the last byte of a write's value still due came.
    uint32_t m_valueTick = 0;
    EspParamsT m_params{};
    EspRequestT* m_request = nullptr;
    uint16_t m_groupState[GROUPS] = {};
    // The pending code was set by payload reception, not by a request.
    bool m_payloadHold = false;
    EspRequestT m_ownRequest;
    plat::ThreadC m_updateThread{plat::ThreadC::SERVICE_STACK_BYTES};
    plat::ThreadC m_connectThread{plat::ThreadC::SERVICE_STACK_BYTES};
    plat::ThreadC m_dataThread{plat::ThreadC::SERVICE_STACK_BYTES};
    plat::ThreadC m_readerThread{plat::ThreadC::SERVICE_STACK_BYTES};
    plat::SyncEventC m_dataReady;
    // Set by each pass of the update thread: the ring has room again.
    plat::SyncEventC m_ringRoom{false, false};
    std::atomic<uint8_t> m_updateStop{1};
    std::atomic<uint8_t> m_connectStop{1};
    std::atomic<uint8_t> m_moduleStarted{0};
    std::atomic<uint8_t> m_bleStarted{0};
    std::atomic<uint8_t> m_apStarted{0};
    std::atomic<uint8_t> m_stationStarted{0};
    // What the reader holds in data mode until a line end.
    char m_readerText[READER_TEXT_LIMIT + 1] = {};
    uint32_t m_readerLength = 0;
    // Payload lines for the data thread, oldest first.
    std::mutex m_dispatchLock;
    DispatchLineT m_dispatch[DISPATCH_QUEUE];
    int m_dispatchHead = 0;
    int m_dispatchCount = 0;
    std::atomic<uint32_t> m_droppedLines{0};
    // Sends through the module one at a time; while a send's data is due
    // the engine holds its next command back.
    std::mutex m_sendLock;
    std::mutex m_windowLock;
    // The request block (code, state, time-out, error, callback, the
    // parameters) is the callers' and the update thread's: each touches it
    // only under this lock (the update thread for one whole pass); a caller
    // never waits for its answer while holding it.
    mutable std::recursive_mutex m_requestLock;
    std::atomic<bool> m_sendWindow{false};
    char m_bleName[BLE_NAME_BYTES] = {};
};
