#pragma once
#include <cstdint>

class LoaderIC;

// Maps a physical object type to its loader. Stateless.
class LoaderFactory
{
public:
    // 0 with a new loader, or 10 when the type has no loader.
    virtual short createLoader(uint16_t type, LoaderIC*& loader);
    // Deletes the loader and clears the pointer; nothing for an empty one.
    virtual void destroyLoader(LoaderIC*& loader);
    virtual ~LoaderFactory() = default;
};
