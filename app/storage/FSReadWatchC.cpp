#include "app/storage/FSReadWatchC.h"

#include "app/storage/FSStorageC.h"

FSReadWatchC::FSReadWatchC() : m_start(failures())
{}

bool FSReadWatchC::failed() const
{
    return FSStorageC::getInstance()->isOpenFailed() || failures() != m_start;
}

std::uint64_t FSReadWatchC::failures()
{
    return FSStorageC::getInstance()->getConnection().getFileFailures();
}
