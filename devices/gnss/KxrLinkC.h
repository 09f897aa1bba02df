#pragma once
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>

#include "devices/gnss/GnssBuilderTableC.h"
#include "devices/gnss/KxrLinkIC.h"
#include "platform/CriticalSectionC.h"
#include "platform/SyncEventC.h"
#include "platform/ThreadC.h"

// A queued command for the GNSS receiver.
struct KxrCommandT
{
    std::string key;
    unsigned char type = 0;
    uint32_t flag = 0;
    char sentence[GnssSentenceBufferT::SIZE] = {};
};

// The command link to a GNSS receiver: commands are built by key, queued
// and taken by a worker, which writes each sentence to the Bluetooth
// master's connected peripheral (with none connected it drops the sentence
// with a trace). An answer of the awaited type on any channel signals the
// answer event that waitAnswer waits on.
class KxrLinkC : public KxrLinkIC
{
public:
    // The link of the process, made and installed in the slot on first use.
    static KxrLinkC* getInstance();

    KxrLinkC();
    ~KxrLinkC() override;
    KxrLinkC(const KxrLinkC&) = delete;
    KxrLinkC& operator=(const KxrLinkC&) = delete;

    // 1 when built and queued; 0 for a key without a builder (nothing queued).
    short sendCommand(const std::string& key, unsigned char type, unsigned long flag) override;
    bool waitAnswer(unsigned long ms) override;
    bool start() override;
    bool matchAnswer(const std::string& type) override;
    void signalAnswer() override;
    int parseGnssLine(GnssAnswerContextT& context, const std::string& type, const FieldListC& fields) override;

    // The oldest command into out; false when the queue is empty.
    bool takeCommand(KxrCommandT& out);
    // One pass of the worker: false when nothing was taken.
    bool serveOnce();
    bool isWorkerRunning() const { return m_worker.isRunning(); }
    std::string expectedType() const;
    size_t queued();

private:
    void commandThreadProc(plat::ThreadC& thread);

    plat::SyncEventC m_answerEvent;
    // Set when a command is queued; the idle worker waits for it.
    plat::SyncEventC m_queuedEvent;
    plat::CriticalSectionC m_queueLock;
    std::deque<KxrCommandT> m_queue;
    GnssBuilderTableC m_builders;
    GnssSentenceBufferT m_sentence;
    std::mutex m_buildLock;
    mutable std::mutex m_expectedLock;
    std::string m_expected;
    std::mutex m_startLock;
    plat::ThreadC m_worker{plat::ThreadC::SERVICE_STACK_BYTES};
};
