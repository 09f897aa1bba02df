#pragma once
#include <pthread.h>

#include <cstddef>

// While it lives, threads started in the process get stacks of
// SERVICE_STACK_BYTES instead of the default (8 MB, the stack limit): the
// simulator's links and the device services start about fifteen threads
// before the first frame, each reading a line protocol and waiting almost all
// the time (their stacks reach 8-20 KB). Each fresh 8 MB stack costs a page
// table of its own at its first touch; small stacks share them. The threads
// the application runs on are started with the default again.
class ServiceThreadStacksC
{
public:
    static constexpr std::size_t SERVICE_STACK_BYTES = std::size_t(512) << 10;

    ServiceThreadStacksC()
    {
        if (::pthread_getattr_default_np(&m_previous) != 0)
            return;
        // A default without a size of its own could not be put back
        // (setting a size of 0 keeps the current one): left alone then.
        std::size_t previousSize = 0;
        if (::pthread_attr_getstacksize(&m_previous, &previousSize) != 0 || previousSize <= SERVICE_STACK_BYTES)
        {
            ::pthread_attr_destroy(&m_previous);
            return;
        }
        m_kept = true;
        pthread_attr_t small;
        if (::pthread_getattr_default_np(&small) != 0)
            return;
        if (::pthread_attr_setstacksize(&small, SERVICE_STACK_BYTES) == 0)
            ::pthread_setattr_default_np(&small);
        ::pthread_attr_destroy(&small);
    }
    ~ServiceThreadStacksC()
    {
        if (!m_kept)
            return;
        ::pthread_setattr_default_np(&m_previous);
        ::pthread_attr_destroy(&m_previous);
    }
    ServiceThreadStacksC(const ServiceThreadStacksC&) = delete;
    ServiceThreadStacksC& operator=(const ServiceThreadStacksC&) = delete;

private:
    pthread_attr_t m_previous{};
    bool m_kept = false;
};
