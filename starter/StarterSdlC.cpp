#include "starter/StarterSdlC.h"

#ifdef ORLA_HAVE_SDL2
#include <atomic>

#include "platform/SharedLibraryC.h"

namespace
{
// Never unloaded: threads of the device services may still post frames
// while the program's statics are destroyed.
plat::SharedLibraryC* g_sdlLibrary = nullptr;
StarterSdlC::FunctionsT g_sdlFunctions;
// Set once every function is there; read by the frame callback's thread.
std::atomic<const StarterSdlC::FunctionsT*> g_sdlLoaded{nullptr};
} // namespace

const StarterSdlC::FunctionsT* StarterSdlC::load(std::string& error)
{
    if (const FunctionsT* functions = g_sdlLoaded.load())
        return functions;
    if (g_sdlLibrary == nullptr)
        g_sdlLibrary = new plat::SharedLibraryC();
    if (!g_sdlLibrary->loaded() && !g_sdlLibrary->load(LIBRARY, error))
        return nullptr;
#define ORLA_STARTER_SDL_RESOLVE(name)                                                                                 \
    g_sdlFunctions.name = reinterpret_cast<decltype(&::name)>(g_sdlLibrary->symbol(#name));                            \
    if (g_sdlFunctions.name == nullptr) {                                                                              \
        error = std::string(LIBRARY) + " has no " #name;                                                               \
        return nullptr;                                                                                                \
    }
    ORLA_STARTER_SDL_FUNCTIONS(ORLA_STARTER_SDL_RESOLVE)
#undef ORLA_STARTER_SDL_RESOLVE
    g_sdlLoaded.store(&g_sdlFunctions);
    return &g_sdlFunctions;
}

const StarterSdlC::FunctionsT* StarterSdlC::loaded()
{
    return g_sdlLoaded.load();
}
#endif
