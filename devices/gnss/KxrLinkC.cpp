#include "devices/gnss/KxrLinkC.h"

#include <cstring>
#include <memory>

#include "devices/gnss/GnssAnswerTableC.h"
#include "devices/wireless/BTMasterMgrIC.h"
#include "platform/DebugOutput.h"
#include "platform/Wait.h"

namespace
{
const char* const KXR_SOURCE = "devices/gnss/KxrLinkC.cpp";
const char* const KXR_CATEGORY = "KxrLink";
} // namespace

KxrLinkC* KxrLinkC::getInstance()
{
    static std::once_flag s_once;
    static KxrLinkC* s_link = nullptr;
    std::call_once(s_once, [] { s_link = new KxrLinkC(); });
    if (KxrLinkIC::instance() == nullptr)
        KxrLinkIC::install(s_link);
    return s_link;
}

// The answer event exists from the start, so an answer that comes before the
// system manager starts the link is not lost.
KxrLinkC::KxrLinkC() : m_answerEvent(false, false), m_queuedEvent(false, false) {}

KxrLinkC::~KxrLinkC()
{
    m_worker.requestStop();
    m_worker.join();
    if (KxrLinkIC::instance() == this)
        KxrLinkIC::install(nullptr);
}

bool KxrLinkC::start()
{
    std::lock_guard<std::mutex> lock(m_startLock);
    if (m_worker.isRunning())
        return true;
    return m_worker.start([this](plat::ThreadC& t) { commandThreadProc(t); });
}

short KxrLinkC::sendCommand(const std::string& key, unsigned char type, unsigned long flag)
{
    KxrCommandT command;
    {
        std::lock_guard<std::mutex> lock(m_buildLock);
        if (callGnssBuilder(m_builders, m_sentence, key, type) != 1)
            return 0;
        std::memcpy(command.sentence, m_sentence.text, sizeof command.sentence);
    }
    command.key = key;
    command.type = type;
    command.flag = uint32_t(flag);
    {
        plat::CriticalSectionLockC lock(m_queueLock);
        m_queue.push_back(command);
    }
    m_queuedEvent.set();
    if (flag != 0)
    {
        std::lock_guard<std::mutex> lock(m_expectedLock);
        m_expected = key;
    }
    return 1;
}

bool KxrLinkC::takeCommand(KxrCommandT& out)
{
    plat::CriticalSectionLockC lock(m_queueLock);
    if (m_queue.empty())
        return false;
    out = m_queue.front();
    m_queue.pop_front();
    return true;
}

size_t KxrLinkC::queued()
{
    plat::CriticalSectionLockC lock(m_queueLock);
    return m_queue.size();
}

bool KxrLinkC::waitAnswer(unsigned long ms)
{
    return plat::waitForSingle(m_answerEvent, uint32_t(ms)) == plat::WAIT_OBJECT_0;
}

bool KxrLinkC::matchAnswer(const std::string& type)
{
    std::lock_guard<std::mutex> lock(m_expectedLock);
    return !m_expected.empty() && type == m_expected;
}

std::string KxrLinkC::expectedType() const
{
    std::lock_guard<std::mutex> lock(m_expectedLock);
    return m_expected;
}

void KxrLinkC::signalAnswer()
{
    m_answerEvent.set();
}

int KxrLinkC::parseGnssLine(GnssAnswerContextT& context, const std::string& type, const FieldListC& fields)
{
    // Each channel's dispatcher keeps its own table, made on its first answer.
    if (!context.state)
        context.state = std::make_shared<GnssAnswerTableC>();
    return ::parseGnssLine(*static_cast<const GnssAnswerTableC*>(context.state.get()), type, fields);
}

bool KxrLinkC::serveOnce()
{
    KxrCommandT command;
    if (!takeCommand(command))
        return false;
    const size_t length = strnlen(command.sentence, sizeof command.sentence);
    BTMasterMgrIC* btm = BTMasterMgrIC::instance();
    if (btm == nullptr || !btm->sendToPeripheral(command.sentence, length))
        plat::debugOutput(KXR_SOURCE, KXR_CATEGORY, "KXR %s dropped: no peripheral connected\n",
                          command.key.c_str());
    return true;
}

// An idle worker sleeps until a command is queued rather than looking every
// 60 ms: the same order, no idle wake-ups, and no timed wait for ever.
void KxrLinkC::commandThreadProc(plat::ThreadC& thread)
{
    while (!thread.stopRequested())
    {
        if (serveOnce())
            continue;
        const plat::WaitHandleC waits[] = {m_queuedEvent, thread.stopEvent()};
        plat::waitForMultiple(waits, 2, false, plat::INFINITE);
    }
}
