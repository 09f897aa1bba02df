#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "devices/wireless/BTMasterMgrIC.h"
#include "devices/wireless/BtMasterChannelC.h"
#include "devices/wireless/BtmRequestT.h"
#include "devices/wireless/ByteRingT.h"
#include "devices/wireless/RequestSyncT.h"
#include "platform/ThreadC.h"

// The manager of the Bluetooth master module (BOLUTEK AT commands on the
// master channel "COM8:", power through "BTM1:"): one AT request at a time,
// sent and completed by the update thread from the lines the channel's
// reader puts into the command ring. Start configures the module as master
// with the instrument's name and a PIN, search lists peripherals, connect
// connects one; from then on its lines reach the remote command dispatcher.
//
// Request operations return 0 done, 1 refused or timed out in the engine,
// 2 another request pending, 3 set name or PIN without a text, 4 the lock
// or the answer not in time; configuration 6 (no events), 7 (no power or
// channel), 8 (a step failed).
class BTMasterMgr : public BtMasterChannelC, public BTMasterMgrIC
{
public:
    static constexpr uint32_t RING_BYTES = 1024;
    static constexpr uint32_t LINE_LIMIT = 255;
    static constexpr uint32_t COMMAND_BYTES = 64;
    static constexpr uint32_t LOCK_WAIT_MS = 1000;
    static constexpr uint32_t REQUEST_TIMEOUT_MS = 1000;
    static constexpr uint32_t REMOTE_NAME_TIMEOUT_MS = 5000;
    static constexpr uint32_t ENGINE_MARGIN_MS = 20;
    static constexpr uint32_t UPDATE_WAIT_MS = 10;
    static constexpr uint32_t POWER_PAUSE_MS = 1000;
    static constexpr uint32_t BAUD_PAUSE_MS = 3500;
    static constexpr uint32_t NAME_PAUSE_MS = 50;
    static constexpr uint32_t INQUIRY_LOOKS = 62000;
    static constexpr uint32_t CONNECT_LOOKS = 5000;
    static constexpr uint32_t LOOK_PAUSE_MS = 1;
    static constexpr int TRIES = 5;
    static constexpr uint32_t POWER_ON = 0x222020;
    static constexpr uint32_t POWER_OFF = 0x222024;
    static constexpr uint32_t SLOW_BAUD = 9600;
    static constexpr uint32_t BAUD_CODE_115200 = 8;
    static constexpr size_t NAME_SLOT = 40;

    static constexpr int RC_OK = 0;
    static constexpr int RC_FAILED = 1;
    static constexpr int RC_BUSY = 2;
    static constexpr int RC_NO_TEXT = 3;
    static constexpr int RC_TIMEOUT = 4;
    static constexpr int RC_NO_EVENTS = 6;
    static constexpr int RC_NO_POWER = 7;
    static constexpr int RC_NO_ANSWER = 8;

    // The manager of the process, made and installed in its slot on first use.
    static BTMasterMgr* getInstance();
    ~BTMasterMgr() override;

    // BTMasterMgrIC. The manager's own channel part is never started.
    using BtMasterChannelC::start;
    bool init() override;
    bool start(const char* pin) override;
    bool stop() override;
    bool searchPeripheral(char* names, unsigned char* count) override;
    bool connectPeripheral(char* text, int byName) override;
    bool sendToPeripheral(const char* text, size_t length) override;

    int cancelSearch();
    // Start connects the bound peripheral from now on.
    void enableReconnect(bool on);

    // The request family.
    int requestReset();
    int requestSetName(const char* name);
    int requestName();
    int requestVersion();
    int requestSetRole(uint32_t role);
    int requestRole();
    int requestSetPin(const char* pin);
    int requestPin();
    int requestSetBaud(uint32_t code);
    int requestBaud();
    int requestLocalAddress();
    int requestState();
    int requestRemoteName(const char* address);
    int requestInquiry();
    int requestInquiryCancel();
    int requestInquiryMode();
    int requestAutoInquiry(uint32_t on);
    int requestAutoConnect(uint32_t on);
    int requestClear();
    int requestConnect(const char* address);
    int requestBind(char* address);
    // A request without parameters up to tries times: 0, 4 (lock), 8.
    int retryRequest(uint16_t code, int tries);

    // One pass of the update thread.
    void pollOnce();
    void parseAnswerLine(const char* line, size_t length);
    void parseInquiryLine(const char* line);
    bool parseRemoteName(const char* line);
    void stepBasicRequest();
    void stepCommandRequest();
    // The command of the pending request into out (no line end); its length,
    // -1 for a code without a command.
    int buildCommand(uint16_t code, char* out, size_t size) const;
    using BtMasterChannelC::sendText;
    int sendText(const char* text, size_t length);
    int openModule(ByteRingT* ring);
    int closeModule();
    void resetModule();
    void enterCommandMode();
    int waitReady();
    int configureModule(BtmRequestT* block);
    int applyNameAndPin(const char* name, const char* pin);
    int setPortBaud(uint32_t baud, uint8_t dataBits, uint8_t parity);

    bool startUpdateThread();
    // Ends the update thread (the instrument never does: a start after a
    // stop finds it running); the next start starts it again. For a process
    // that goes on without the module, e.g. the next test.
    void stopUpdateThread();
    bool isUpdateThreadRunning() const { return m_update.isRunning(); }
    int updateThreadStarts() const { return m_updateStarts.load(); }
    BtmRequestT& block() { return m_ownBlock; }
    ByteRingT* ring() { return &m_ring; }

protected:
    BTMasterMgr();
    // The channel the module is reached through (the master channel).
    virtual BtMasterChannelC& masterChannel();

private:
    int issue(uint16_t code, uint32_t timeoutMs, const char* text, const char* address, uint32_t number);
    void completeRequest();
    void clearParams();
    void updateThreadProc(plat::ThreadC& thread);
    void trace(const char* format, ...);
    const BtmPeerT* findPeerByName(const char* name) const;

    RequestSyncT m_sync;
    ByteRingT m_ring;
    uint8_t m_ringStorage[RING_BYTES] = {};
    uint32_t m_lineCount = 0;
    char m_line[LINE_LIMIT + 1] = {};
    bool m_dropping = false;
    // Request parameters, cleared when a request completes.
    const char* m_text = nullptr;
    char* m_textOut = nullptr;
    char m_address[BtmPeerT::TEXT] = {};
    char m_requestedAddress[BtmPeerT::TEXT] = {};
    uint32_t m_number[3] = {};
    BtmRequestT* m_block = nullptr;
    BtmRequestT m_ownBlock;
    std::atomic<uint16_t> m_basicStep{0};
    std::atomic<uint16_t> m_commandStep{0};
    std::atomic<BtMasterChannelC*> m_active{nullptr};
    std::mutex m_updateLock;
    plat::ThreadC m_update{plat::ThreadC::SERVICE_STACK_BYTES};
    std::atomic<int> m_updateStarts{0};
};
