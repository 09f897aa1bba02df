#pragma once
#include <string>

// A shared library of the host loaded at run time, for what only some runs
// need (the window's display library is not loaded by a headless run).
namespace plat
{

class SharedLibraryC
{
public:
    SharedLibraryC() = default;
    // Unloads it.
    ~SharedLibraryC();
    SharedLibraryC(const SharedLibraryC&) = delete;
    SharedLibraryC& operator=(const SharedLibraryC&) = delete;

    // Loads the library by its host name ("libfoo.so.1"); false with the
    // host's reason in error when it cannot be loaded.
    bool load(const std::string& name, std::string& error);
    void unload();
    bool loaded() const { return m_handle != nullptr; }
    // The address of an exported function or object; nullptr when missing.
    void* symbol(const char* name) const;

private:
    void* m_handle = nullptr;
};

} // namespace plat
