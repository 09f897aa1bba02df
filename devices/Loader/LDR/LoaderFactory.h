#pragma once
#include <cstdint>
#include <string>

class LoaderIC;

// Maps a physical object type to its loader; the loaders it makes read
// their bodies from the file named last.
class LoaderFactory
{
public:
    // 0 with a new loader, or 10 when the type has no loader.
    virtual short createLoader(uint16_t type, LoaderIC*& loader);
    // Deletes the loader and clears the pointer; nothing for an empty one.
    virtual void destroyLoader(LoaderIC*& loader);
    virtual ~LoaderFactory() = default;

    // The loader file (instrument path) of the upload.
    void setFileName(const std::string& file) { m_file = file; }

private:
    std::string m_file;
};
