#pragma once
#include <cstdint>

#include "devices/wireless/BTEspMgrIC.h"

// What the ESP32 module raises to the manager's event callback.
enum ESP_EVENT
{
    ESP_EVENT_STACK_IDLE = 0,
    ESP_EVENT_DATA = 1,
    ESP_EVENT_WIFI_CONNECTED = 2,
    ESP_EVENT_WIFI_DISCONNECTED = 3,
    ESP_EVENT_GOT_IP = 4,
    ESP_EVENT_LINK_CONNECTED = 6,
    ESP_EVENT_LINK_CLOSED = 7,
    ESP_EVENT_LINK_EVENT_8 = 8,
    ESP_EVENT_LINK_EVENT_9 = 9
};

// One TCP link of the module.
struct EspLinkT
{
    static constexpr uint16_t BUFFER_BYTES = 1462;
    static constexpr uint8_t STATE_CONNECTED = 0x01;
    static constexpr uint8_t EVENT_CONNECTED = 0x01;
    static constexpr uint8_t EVENT_CLOSED = 0x02;
    static constexpr uint8_t EVENT_8 = 0x04;
    static constexpr uint8_t EVENT_9 = 0x08;
    static constexpr uint8_t EVENT_DATA = 0x10;

    uint8_t id;
    uint8_t reserved;
    uint8_t data[BUFFER_BYTES];
    uint16_t length;
    uint8_t state;
    uint8_t events;
};

// What an event carries.
struct EspEventRecordT
{
    EspLinkT* link;
    uint8_t* data;
    uint32_t length;
};

using EspEventCallbackT = void (*)(ESP_EVENT event, EspEventRecordT* record);

// Records a request fills or sends.
struct EspScanResultT
{
    char address[20];
    int32_t rssi;
    char advData[64];
    char scanRspData[64];
    int32_t addressType;
};

// One "+CWLAP" entry (52 bytes).
struct EspApEntryT
{
    char ssid[44];
    int32_t rssi;
    uint8_t encryption;
};

struct EspServiceT
{
    uint8_t index;
    uint8_t started;
    uint8_t type;
    char uuid[40];
};

struct EspCharacteristicT
{
    uint8_t serviceIndex;
    uint8_t index;
    uint32_t properties;
    char uuid[40];
    uint8_t descriptorIndex;
    char descriptorUuid[40];
};

// Codes 1061 to 1063: the four numbers of the command and the data.
struct EspValueT
{
    uint16_t connection;
    uint16_t service;
    uint16_t characteristic;
    uint32_t length;
    const uint8_t* data;
};

struct EspAdvParamT
{
    int32_t values[7];
    char peer[20];
};

struct EspBleConnT
{
    uint16_t index;
    char address[20];
    uint32_t type;
};

struct EspServerT
{
    uint8_t mode;
    uint16_t port;
};

struct EspStationAddressT
{
    char ip[16];
    char gateway[16];
    char netmask[16];
};

struct EspSoftApT
{
    char ssid[33];
    char password[65];
    uint32_t channel;
    uint32_t encryption;
    uint32_t maxConnections;
    uint32_t hidden;
};

struct EspUartT
{
    uint32_t baud;
    uint8_t settings[4]; // data bits, stop bits, parity, flow control
};

// The request record of the ESP32 manager. Cleared as a whole when the
// module is opened; fields are shared between the requesting thread (while
// starting) and the update thread (while sent) without a lock.
struct EspRequestT
{
    static constexpr uint8_t STATE_CALLER_WAITS = 0x01;
    static constexpr uint8_t STATE_BLE_CONFIGURED = 0x02;
    static constexpr uint8_t STATE_BLE_PEER = 0x04;
    static constexpr uint8_t STATE_INDICATIONS = 0x08;
    static constexpr uint8_t STATE_WIFI_CONNECTED = 0x10;
    static constexpr uint8_t STATE_WIFI_CONNECTED_EVENT = 0x20;
    static constexpr uint8_t STATE_WIFI_DISCONNECTED_EVENT = 0x40;
    static constexpr uint8_t STATE_GOT_IP = 0x80;
    static constexpr uint8_t DONE_OK = 0x01;
    static constexpr uint8_t DONE_ERROR = 0x02;
    static constexpr uint8_t DONE_TIMEOUT = 0x04;
    static constexpr uint8_t DONE_SEND_OK = 0x80;
    static constexpr uint8_t EXTRA_SEND_FAIL = 0x01;
    static constexpr uint8_t EXTRA_JOIN_CONNECTED = 0x02;
    static constexpr uint8_t EXTRA_JOIN_DISCONNECTED = 0x04;
    static constexpr uint8_t EXTRA_JOIN_GOT_IP = 0x08;
    static constexpr int LINKS = 5;
    static constexpr uint16_t PAYLOAD_BYTES = 1461;

    uint32_t creationTime;
    int32_t lastResult;
    uint32_t baudRate;
    uint16_t code;
    uint32_t reserved;
    uint32_t startTime;
    int32_t error;
    uint32_t timeout;

    // Answer fields.
    EspUartT uart;
    int32_t bleRole;
    char bleAddress[20];
    char bleName[33];
    int32_t scanParam[5];
    EspAdvParamT advParam;
    uint16_t connIndex;
    char peerAddress[20];
    int32_t connParam[6];
    uint16_t mtu;
    int32_t wifiMode;
    EspSoftApT softAp;

    EspLinkT links[LINKS];
    uint8_t tcpActive;
    EspLinkT* tcpLink;
    uint16_t tcpRemaining;
    uint16_t tcpGathered;
    uint8_t gattActive;
    uint8_t gattBuffer[PAYLOAD_BYTES];
    uint16_t gattRemaining;
    uint16_t gattGathered;

    uint8_t state;
    EspEventCallbackT callback;
    EspEventRecordT event;
    uint8_t done;
    uint8_t extra;
};
