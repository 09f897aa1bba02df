#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/ThreadC.h"
#include "sim/SimSceneC.h"

namespace plat
{
class PseudoTerminalC;
}

// The simulated ESP32 WiFi and BLE module on the master side of the "COM5:"
// pseudo-terminal: the module's side of the AT commands the instrument
// sends (sim/README.md lists them and their answers). Each command line is
// recorded; while unpowered the module hears and says nothing. At power-on
// it echoes commands until "ATE0". The scene can make it silent, busy, or
// refuse single commands with "ERROR".
class SimEsp32C
{
public:
    // Six lines of our own, more than the instrument's 256-byte buffer takes.
    static const char* const VERSION_LINES[];
    static constexpr size_t LINE_LIMIT = 4096;

    SimEsp32C(plat::PseudoTerminalC& port, const SimSceneC& scene);
    ~SimEsp32C();
    SimEsp32C(const SimEsp32C&) = delete;
    SimEsp32C& operator=(const SimEsp32C&) = delete;

    void start();
    void requestStop();
    void stop();

    // Power from the radio module driver (the in-process simulator follows
    // it; the program on its own keeps the module powered). Power-on is a
    // boot: echo on, data mode off, "ready".
    void setPowered(bool powered);
    bool isPowered() const { return m_powered.load(); }

    // Every command line received while powered, without CR LF.
    std::vector<std::string> received() const;
    void clearReceived();
    // Bytes received as data (after a '>' prompt or in the serial profile).
    std::string receivedData() const;
    // The network and password of the last join, unescaped.
    std::string joinedNetwork() const;
    std::string joinPassword() const;
    // Bytes that came while unpowered (and went unheard).
    uint64_t unheardBytes() const { return m_unheard.load(); }
    // Sends text to the instrument as the module would (records, payloads).
    bool send(const std::string& text);

    // The answer to one command line (echo not included), as the module would.
    std::string answer(const std::string& command);

    // The far side of the radio: a phone on BLE and a client of the TCP
    // server, each on a pseudo-terminal whose device side is published as a
    // client link. The phone connects once advertising runs and it has sent
    // bytes; the TCP client on link 0 once the server runs and it has sent.
    bool openPeers(const std::string& phoneLink, const std::string& tcpLink);
    void closePeers();
    // "ble disconnect" or "tcp close"; false for any other line.
    bool peerCommand(const std::string& line);
    void phoneDisconnects();
    void tcpCloses(int link);
    // What a peer sends, without its terminal (tests); link 1 to 4 connect
    // at once while the server runs.
    void phoneSends(const std::string& bytes);
    void tcpSends(int link, const std::string& bytes);
    // What reached the phone (indications) and a TCP link.
    std::string phoneReceived() const;
    std::string tcpReceived(int link) const;
    std::vector<size_t> indicationLengths() const;
    void clearPeerRecords();
    bool isAdvertising() const;
    bool isPhoneConnected() const;
    bool isTcpServerRunning() const;
    // The next TCP send answers "SEND FAIL".
    void failNextSend();
    // While held, the prompt for the data of a send ("AT+CIPSEND") is kept
    // back, as a slow radio keeps it; releasing gives what was kept.
    void holdSends(bool hold);

private:
    static constexpr int TCP_LINKS = 5;
    enum DataTargetT
    {
        DATA_KEPT,
        DATA_PHONE,
        DATA_TCP
    };

    void servePeers();
    void peerBytes(int link, const std::string& bytes);
    // With the module lock held: the record that carries a peer's bytes to
    // the instrument; whether the peer is connected.
    std::string peerRecordLocked(int peer, const std::string& bytes) const;
    bool peerConnectedLocked(int peer) const;
    // With the module lock held: the records that connect waiting peers and
    // deliver their complete lines.
    std::string connectPeersLocked();
    std::string peerLinesLocked(int link);
    void toPeer(int link, const std::string& bytes);
    std::string wifiAnswerLocked(const std::string& key, bool isSet, bool isQuery, const std::string& argument,
                                 bool& handled);
    std::string bleAnswerLocked(const std::string& key, bool isSet, bool isQuery, const std::string& argument,
                                bool& handled);
    void serve();
    void take(const char* bytes, size_t count);
    bool writeAll(const std::string& text);
    std::string value(const std::string& key) const;

    plat::PseudoTerminalC& m_port;
    SimSceneC m_scene;
    plat::ThreadC m_thread{plat::ThreadC::SERVICE_STACK_BYTES};
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_powered{false};
    std::atomic<uint64_t> m_unheard{0};
    mutable std::mutex m_lock;
    std::mutex m_writeLock;
    std::condition_variable m_wake;
    std::vector<std::string> m_received;
    std::string m_data;
    std::string m_pending;
    bool m_echo = true;
    // Data bytes still due after a '>' prompt; then "OK" (or the profile).
    long m_dataDue = 0;
    bool m_transparent = false;
    std::map<std::string, std::string> m_values;
    std::string m_joined;
    std::string m_password;

    // The far side (under m_lock).
    std::unique_ptr<plat::PseudoTerminalC> m_phonePty;
    std::unique_ptr<plat::PseudoTerminalC> m_tcpPty;
    std::string m_phoneLink;
    std::string m_tcpLink;
    plat::ThreadC m_peerThread{plat::ThreadC::SERVICE_STACK_BYTES};
    DataTargetT m_dataTarget = DATA_KEPT;
    int m_dataLink = 0;
    size_t m_dataLength = 0;
    std::string m_dataBlock;
    bool m_advertising = false;
    bool m_phoneConnected = false;
    bool m_tcpServer = false;
    bool m_sendFails = false;
    bool m_holdSends = false;
    std::string m_heldSends;
    bool m_tcpConnected[TCP_LINKS] = {};
    // Bytes a peer sent that were not delivered yet: [0] the phone, [1 + link] TCP.
    std::string m_peerPending[1 + TCP_LINKS];
    std::string m_phoneGot;
    std::string m_tcpGot[TCP_LINKS];
    std::vector<size_t> m_indications;
};
