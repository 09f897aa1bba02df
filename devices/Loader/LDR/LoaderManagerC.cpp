/*
 * Drives an upload as a small state machine: idle, open between physical objects, loading while
 * one takes body blocks. uploadFromFile gives this manager to the file reader; startUpload sets
 * the tries, startLoader picks a loader by type, blocks follow in order, and finishPhyObjLoad or
 * isPhyObjLoaded reopens it for the next object until finishUpload. A call in the wrong state
 * costs a try, and progress refills them. getHeaderData stands apart and reads headers through a
 * reader of its own.
 */
#include "devices/Loader/LDR/LoaderManagerC.h"

#include "devices/Loader/LDR/FileLoadC.h"
#include "devices/Loader/LDR/LoaderIC.h"
#include "devices/SystemUtility/SystemUtilityIC.h"
#include "platform/DebugOutput.h"
#include "platform/FileC.h"
#include "platform/Text.h"

#include <cstring>
#include <mutex>

namespace
{
const char* const LOADERMGR_SOURCE = "devices/Loader/LDR/LoaderManagerC.cpp";
#define LDRMGR_TRACE(...) plat::debugOutput(LOADERMGR_SOURCE, "LDR", __VA_ARGS__)

// The device property that admits operating-system packages to the header query.
constexpr int LDR_LOADER_PROPERTY = 203;

bool ldrHeaderTypeAccepted(uint16_t type)
{
    // 383 and 710 to 720 pass, both ends included; 709 is refused before the property is asked
    // for.
    if (type != LDR::LOGICAL_TYPE && (type < 710 || type > 720))
        return false;
    // Every instrument reports the property; without a system utility it is
    // taken as reported.
    SystemUtilityIC* util = SystemUtilityIC::instance();
    return util == nullptr || util->hasProperty(LDR_LOADER_PROPERTY);
}
} // namespace

LoaderManagerC* LoaderManagerC::getInstance(bool create)
{
    static std::mutex s_mutex;
    static LoaderManagerC* s_instance = nullptr;
    std::lock_guard<std::mutex> lock(s_mutex);
    if (s_instance == nullptr && create)
        s_instance = new LoaderManagerC();
    // Tested on each call, so a slot emptied later is filled again even without create.
    if (s_instance != nullptr && LoaderManagerIC::instance() == nullptr)
        LoaderManagerIC::install(s_instance);
    return s_instance;
}

LoaderManagerC::LoaderManagerC() : m_factory(std::make_unique<LoaderFactory>()) {}

LoaderManagerC::~LoaderManagerC()
{
    // The loader goes while m_factory still exists; members are destroyed after this body.
    destroyLoader();
}

void LoaderManagerC::setFactory(std::unique_ptr<LoaderFactory> factory)
{
    // The factory that made the loader must also release it, so this comes before the swap.
    destroyLoader();
    m_factory = std::move(factory);
}

void LoaderManagerC::destroyLoader()
{
    if (m_loader == nullptr)
        return;
    if (m_factory)
        m_factory->destroyLoader(m_loader);
    else
        delete m_loader;
    // destroyLoader of the factory is virtual; clearing here does not depend on an override doing
    // it.
    m_loader = nullptr;
}

void LoaderManagerC::toIdle()
{
    destroyLoader();
    m_state = STATE_IDLE;
    m_tries = 0;
    m_triesLeft = 0;
    m_blocks = 0;
}

// After startUpload(3) two failures return their own code with 2 and 1 tries left; the third
// reaches 0, drops the loader and returns 6. When already idle the count goes below 0 and the
// answer is 6 as well.
short LoaderManagerC::useTry(short code)
{
    --m_triesLeft;
    if (m_triesLeft > 0)
        return code;
    toIdle();
    return LDR::RC_NO_TRIES;
}

short LoaderManagerC::runUploadWithBusyFlag(const char* file)
{
    // The path is copied: the caller's buffer may change while the upload runs.
    const std::string path = file != nullptr ? file : "";
    m_uploadBusy.store(1);
    const short rc = uploadFromFile(path.c_str());
    m_uploadBusy.store(0);
    return rc;
}

short LoaderManagerC::uploadFromFile(const char* path)
{
    LDR::FileLoadC load;
    // Set before the upload starts, because startLoader passes this name to the factory for the
    // loaders to open.
    m_fileName = path != nullptr ? path : "";
    const short rc = load.startUpload(path, *this);
    m_fileName.clear();
    return rc;
}

short LoaderManagerC::getHeaderData(char* file, LDR::LogObjHdrT& header, std::vector<LDR::CommonPhyHdrT>& list)
{
    return getHeaderData(static_cast<const char*>(file), header, &list);
}

short LoaderManagerC::getHeaderData(const char* path, LDR::LogObjHdrT& header, std::vector<LDR::CommonPhyHdrT>* list)
{
    if (path == nullptr || std::strlen(path) > LDR::FileLoadC::PATH_MAX_CHARS)
        return LDR::RC_QUERY_FAILED;
    plat::FileC stream;
    if (stream.open(plat::ansiToWide(path), plat::FileAccessT::Read, plat::FileCreateT::OpenExisting) != plat::Rc::Ok)
        return LDR::RC_QUERY_FAILED;
    LDR::FileLoadC load;
    short rc = load.readLogObjHeaders(stream);
    if (rc != LDR::RC_OK)
        return rc;
    // Copied before the type is tested, so the caller's header is filled even when the type is
    // then refused.
    header = load.logHeader();
    if (!ldrHeaderTypeAccepted(header.usObjType))
        return LDR::RC_QUERY_FAILED;
    if (list == nullptr)
        return LDR::RC_OK;
    for (size_t i = 0; i < load.phyCount(); ++i)
    {
        LDR::CommonPhyHdrT phy;
        rc = load.getPhyHeader(i, phy);
        // Headers appended before a failing one stay in the caller's list.
        if (rc != LDR::RC_OK)
            return rc;
        list->push_back(phy);
    }
    return list->empty() ? LDR::RC_QUERY_FAILED : LDR::RC_OK;
}

short LoaderManagerC::startUpload(int tries)
{
    LDRMGR_TRACE("LDR::LoaderManagerC::startUpload(iNumOfTries = %d)", tries);
    // A second start during an upload costs that upload a try, and the last try ends it.
    if (m_state != STATE_IDLE)
        return useTry(LDR::RC_WRONG_STATE);
    if (!m_factory)
    {
        LDRMGR_TRACE("No LoaderFactory created!\n");
        return LDR::RC_FATAL;
    }
    m_blocks = 0;
    m_state = STATE_OPEN;
    // m_tries keeps the full budget; m_triesLeft counts down and is refilled from it.
    m_tries = uint8_t(tries);
    m_triesLeft = int8_t(tries);
    return LDR::RC_OK;
}

short LoaderManagerC::startLoader(const uint8_t* rawHeader, size_t length)
{
    if (m_state != STATE_OPEN)
        return useTry(LDR::RC_WRONG_STATE);
    // The type sits in bytes 2 and 3, so four bytes are the least that can be read.
    if (rawHeader == nullptr || length < 4)
        return useTry(LDR::RC_READ_FAILED);
    // Little-endian: bytes C6 02 give 0x02C6, which is 710.
    const uint16_t type = uint16_t(rawHeader[2] | rawHeader[3] << 8);
    // A loader that reported its object loaded is still held here, since isPhyObjLoaded does not
    // release it.
    destroyLoader();
    LoaderIC* loader = nullptr;
    m_factory->setFileName(m_fileName);
    short rc = m_factory->createLoader(type, loader);
    if (rc == LDR::RC_NO_LOADER)
    {
        LDRMGR_TRACE("LoaderManagerC::startLoader: object id %d unknown\n", type);
        // An unknown type is no failed try: the upload stays open and can go on to the next
        // object.
        m_triesLeft = int8_t(m_tries);
        m_state = STATE_OPEN;
        return LDR::RC_UNKNOWN;
    }
    if (rc != LDR::RC_OK || loader == nullptr)
    {
        LDRMGR_TRACE("LoaderManagerC::startLoader: can't create loader for type %d'\n", type);
        return useTry(rc != LDR::RC_OK ? rc : LDR::RC_FATAL);
    }
    // Owned from here on, so a loader whose start fails is still released by the next
    // destroyLoader.
    m_loader = loader;
    // The loader advances this copy; the position it reaches is not used afterwards.
    const uint8_t* cursor = rawHeader;
    rc = m_loader->startLoader(cursor, rawHeader + length);
    if (rc == LDR::RC_OK)
    {
        m_triesLeft = int8_t(m_tries);
        m_state = STATE_LOADING;
        m_blocks = 0;
        return LDR::RC_OK;
    }
    // Declined or already loaded: the object is passed over with the tries refilled and the state
    // open.
    if (rc == LDR::RC_ABORTED || rc == LDR::RC_LOADED)
    {
        m_triesLeft = int8_t(m_tries);
        m_state = STATE_OPEN;
        return rc;
    }
    // While tries remain the state is still open, so the same header may be given again.
    return useTry(rc);
}

// Answers 1 or 0, not a result code. A 1 also ends the loading state, so the next startLoader or
// finishUpload is accepted without finishPhyObjLoad.
short LoaderManagerC::isPhyObjLoaded()
{
    if (m_loader == nullptr || m_loader->isPhyObjLoaded() == 0)
        return 0;
    m_state = STATE_OPEN;
    return 1;
}

short LoaderManagerC::loadPhyObjData(const uint8_t* data, uint32_t length, uint32_t block)
{
    if (m_state != STATE_LOADING || m_loader == nullptr)
        return useTry(LDR::RC_WRONG_STATE);
    // Blocks count from 1: after block 2 only block 3 is taken. A repeated or skipped block costs
    // a try but leaves the count, so the right one can still follow.
    if (block != m_blocks + 1)
        return useTry(LDR::RC_ABORTED);
    const short rc = m_loader->loadPhyObjData(data, length);
    if (rc != LDR::RC_OK)
    {
        // A block the loader fails ends the whole upload at once, whatever tries are left.
        toIdle();
        return rc;
    }
    ++m_blocks;
    m_triesLeft = int8_t(m_tries);
    return LDR::RC_OK;
}

short LoaderManagerC::finishPhyObjLoad()
{
    if (m_state != STATE_LOADING || m_loader == nullptr)
        return useTry(LDR::RC_WRONG_STATE);
    const short rc = m_loader->finishPhyObjLoad();
    // The loader and the loading state are kept while tries remain, so the finish can be repeated.
    if (rc != LDR::RC_OK)
        return useTry(rc);
    destroyLoader();
    m_triesLeft = int8_t(m_tries);
    m_state = STATE_OPEN;
    return LDR::RC_OK;
}

short LoaderManagerC::finishUpload()
{
    if (m_state != STATE_OPEN)
        return useTry(LDR::RC_WRONG_STATE);
    toIdle();
    return LDR::RC_OK;
}

void LoaderManagerC::abortUpload()
{
    toIdle();
}
