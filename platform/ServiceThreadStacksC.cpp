#include "platform/ServiceThreadStacksC.h"

#include <pthread.h>

namespace plat
{
namespace
{
// Sets the size new threads' stacks get by default, the rest of the default
// kept.
void setDefaultStackSize(std::size_t bytes)
{
    pthread_attr_t attr;
    if (::pthread_getattr_default_np(&attr) != 0)
        return;
    if (::pthread_attr_setstacksize(&attr, bytes) == 0)
        ::pthread_setattr_default_np(&attr);
    ::pthread_attr_destroy(&attr);
}
} // namespace

ServiceThreadStacksC::ServiceThreadStacksC()
{
    pthread_attr_t previous;
    if (::pthread_getattr_default_np(&previous) != 0)
        return;
    // A default without a size of its own could not be put back (setting a
    // size of 0 keeps the current one): left alone then.
    std::size_t previousSize = 0;
    const bool sized = ::pthread_attr_getstacksize(&previous, &previousSize) == 0;
    ::pthread_attr_destroy(&previous);
    if (!sized || previousSize <= SERVICE_STACK_BYTES)
        return;
    m_previousSize = previousSize;
    setDefaultStackSize(SERVICE_STACK_BYTES);
}

ServiceThreadStacksC::~ServiceThreadStacksC()
{
    if (m_previousSize != 0)
        setDefaultStackSize(m_previousSize);
}

} // namespace plat
