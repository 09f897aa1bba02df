/*
 * Passes serial lines and pool changes to the remote word functions and returns their result
 * together with the current request code. One object, made by installIfEmpty(), serves the slot.
 */
#include "app/online/RemoteModeC.h"

#include "app/online/RemoteWords.h"

RemoteModeC* RemoteModeC::s_instance = nullptr;

void RemoteModeC::installIfEmpty()
{
    if (RemoteModeIC::instance() != nullptr)
        return;
    s_instance = new RemoteModeC();
    RemoteModeIC::install(s_instance);
}

void RemoteModeC::destroyInstance()
{
    if (s_instance == nullptr)
        return;
    // Another provider may hold the slot by now, so only this object is taken out, and before the
    // delete, or the slot would point to freed memory.
    if (RemoteModeIC::instance() == s_instance)
        RemoteModeIC::install(nullptr);
    delete s_instance;
    s_instance = nullptr;
}

bool RemoteModeC::isRemoteModeOn()
{
    // The :: picks the free function; without it the method would call itself without end.
    return ::isRemoteModeOn();
}

short RemoteModeC::parseRemoteLine(const char* line, bool& answered, std::int32_t& remoteCode)
{
    std::uint8_t noAnswer = 0;
    const std::int32_t result = onRemoteSerialLine(line, noAnswer, 1);
    answered = noAnswer != 0;
    remoteCode = getRemoteRequest();
    return static_cast<short>(result);
}

short RemoteModeC::handleRemotePoolChange(std::int32_t pool, std::uint16_t entryId, int flag,
                                          std::int32_t& remoteCode)
{
    const std::int32_t result = onRemotePoolMessage(pool, entryId, flag);
    remoteCode = getRemoteRequest();
    return static_cast<short>(result);
}
