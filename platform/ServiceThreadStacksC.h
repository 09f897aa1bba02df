#pragma once
#include <cstddef>

namespace plat
{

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

    ServiceThreadStacksC();
    ~ServiceThreadStacksC();
    ServiceThreadStacksC(const ServiceThreadStacksC&) = delete;
    ServiceThreadStacksC& operator=(const ServiceThreadStacksC&) = delete;

private:
    // The default's size to put back; 0 when the default was left alone.
    std::size_t m_previousSize = 0;
};

} // namespace plat
