/*
 * Takes the application library and the device services through init, start, stop and cleanup,
 * with the application's main loop on a thread of its own. Init and start deal with the device
 * services first; ending waits for the thread, then stops the application before the services.
 * start sets m_thread and m_running together, and endWorker, where both stop and shutDown finish,
 * clears them together.
 */
#include "starter/StarterRunnerC.h"

#include "app/assembly/CQelmInterface.h"
#include "devices/interface/CDunvInterface.h"
#include "devices/interface/TSMirtMsgEventC.h"

StarterRunnerC* StarterRunnerC::s_instance = nullptr;

StarterRunnerC* StarterRunnerC::getInstance()
{
    if (!s_instance)
        s_instance = new StarterRunnerC();
    return s_instance;
}

void StarterRunnerC::destroy()
{
    delete s_instance;
    s_instance = nullptr;
}

StarterRunnerC::StarterRunnerC() : m_qelm(new CQelmInterface())
{
}

StarterRunnerC::~StarterRunnerC()
{
    delete m_qelm;
    CDunvInterface::Delete();
}

int StarterRunnerC::init()
{
    m_devicesStarted = CDunvInterface::GetInstance()->Init();
    return m_qelm->Init() ? 0 : 1;
}

int StarterRunnerC::start()
{
    if (m_running || m_thread)
        return 0;
    CDunvInterface::GetInstance()->Start();
    auto thread = std::make_unique<plat::ThreadC>(plat::ThreadC::APPLICATION_STACK_BYTES);
    // Runs on the new thread; endWorker hands the result out once that thread has ended.
    bool created = thread->start(
        [this](plat::ThreadC&) { m_threadExitCode = m_qelm->Start() ? 0 : 1; }, plat::ThreadC::PRIORITY_NORMAL);
    // m_thread is still empty here, so a later start is not turned away by the check at the top.
    if (!created)
        return -1;
    m_thread = std::move(thread);
    m_running = true;
    return m_dialog ? 0 : -1;
}

int StarterRunnerC::endWorker(std::uint32_t stallMs, int* exitCode, const StarterStopWaitC::ProgressT& progress)
{
    // On a stall nothing below runs: thread, flag and libraries stay as they are, so a stop can be
    // tried again.
    if (!StarterStopWaitC::waitForEnd(*m_thread, stallMs, progress))
        return 1;
    m_qelm->Stop();
    CDunvInterface::GetInstance()->Stop();
    if (exitCode)
        *exitCode = m_threadExitCode;
    m_running = false;
    m_thread.reset();
    return 0;
}

int StarterRunnerC::stop(std::uint32_t stallMs, int* exitCode, const StarterStopWaitC::ProgressT& progress)
{
    if (!m_running || !m_thread)
        return 0;
    CDunvInterface::GetInstance()->AddEvent(ADD_EVENT_POWER_OFF, 0, 0, 0);
    return endWorker(stallMs, exitCode, progress);
}

int StarterRunnerC::shutDown(std::uint32_t stallMs, int* exitCode, const StarterStopWaitC::ProgressT& progress)
{
    if (!m_running || !m_thread)
        return 0;
    TSMirtMsgEventC shutdown(static_cast<EVENT_TYPE>(6));
    CDunvInterface::GetInstance()->SendEvent(shutdown);
    return endWorker(stallMs, exitCode, progress);
}

std::int16_t StarterRunnerC::inputDialogId(std::uint64_t* inputsTaken)
{
    return m_qelm->GetInputDialogId(inputsTaken);
}

bool StarterRunnerC::isWaitingForInput(std::uint64_t* waitsBegun)
{
    return m_qelm->IsWaitingForInput(waitsBegun);
}

void StarterRunnerC::setDialog(StarterDlgC* dialog)
{
    // The dialog stays set while the stop runs and is given up only afterwards.
    if (!dialog && m_running)
        stop(STOP_STALL_MS);
    m_dialog = dialog;
}

void StarterRunnerC::cleanup()
{
    m_qelm->Cleanup();
    CDunvInterface::GetInstance()->Cleanup();
}

unsigned StarterRunnerC::setTimer(std::uint32_t)
{
    if (!m_dialog)
        return 0;
    // Takes the lowest free slot: with 1 and 3 in use the next id is 2. Id 0 is left out because
    // it is the failure result above.
    for (unsigned id = 1; id <= 99; ++id) {
        if (!m_timerInUse[id]) {
            m_timerInUse[id] = true;
            m_lastTimerId = id;
            return id;
        }
    }
    return m_lastTimerId;
}

bool StarterRunnerC::killTimer(unsigned id)
{
    // An id above 99 would reach past the 100 slots.
    if (!m_dialog || id > 99)
        return false;
    if (id != 0)
        m_timerInUse[id] = false;
    return true;
}
