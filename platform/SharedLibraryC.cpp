/*
 * Wraps one dlopen handle that load fills, symbol looks names up in and unload or the destructor
 * releases.
 */
#include "platform/SharedLibraryC.h"

#include <dlfcn.h>

namespace plat
{

SharedLibraryC::~SharedLibraryC()
{
    unload();
}

bool SharedLibraryC::load(const std::string& name, std::string& error)
{
    unload();
    // RTLD_NOW resolves the library's undefined symbols here, so a missing one fails the load and
    // not a later call.
    m_handle = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (m_handle == nullptr)
    {
        const char* why = ::dlerror();
        error = why != nullptr ? why : "cannot be loaded";
        return false;
    }
    return true;
}

void SharedLibraryC::unload()
{
    if (m_handle != nullptr)
        ::dlclose(m_handle);
    m_handle = nullptr;
}

void* SharedLibraryC::symbol(const char* name) const
{
    return m_handle != nullptr ? ::dlsym(m_handle, name) : nullptr;
}

} // namespace plat
