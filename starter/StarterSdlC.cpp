#include "starter/StarterSdlC.h"

#ifdef ORLA_HAVE_SDL2
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/SharedLibraryC.h"

namespace
{
// Never unloaded: threads of the device services may still post frames
// while the program's statics are destroyed.
plat::SharedLibraryC* g_sdlLibrary = nullptr;
StarterSdlC::FunctionsT g_sdlFunctions;
// Set once every function is there; read by the frame callback's thread.
std::atomic<const StarterSdlC::FunctionsT*> g_sdlLoaded{nullptr};

// The X library SDL's x11 driver loaded, and its I/O error handler's type:
// the display passes as an address only, so no X header is needed.
constexpr const char* XLIB_LIBRARY = "libX11.so.6";
using XIOErrorHandlerT = int (*)(void* display);
using XSetIOErrorHandlerT = XIOErrorHandlerT (*)(XIOErrorHandlerT);
plat::SharedLibraryC* g_xlibLibrary = nullptr;
std::atomic<StarterSdlC::DisplayLostT> g_displayLost{nullptr};

int onDisplayIoError(void*)
{
    if (StarterSdlC::DisplayLostT lost = g_displayLost.load())
        lost();
    // Never back into the X library, whose next step is exit().
    std::fprintf(stderr, "Orla_Starter: the display connection was lost\n");
    std::fflush(stderr);
    std::_Exit(1);
}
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

bool StarterSdlC::catchDisplayLoss(DisplayLostT lost, std::string& error)
{
    const FunctionsT* sdl = loaded();
    const char* driver = sdl != nullptr ? sdl->SDL_GetCurrentVideoDriver() : nullptr;
    if (driver == nullptr || std::strcmp(driver, "x11") != 0)
        return true;
    // Already mapped by the driver: this only takes a handle on it.
    if (g_xlibLibrary == nullptr)
        g_xlibLibrary = new plat::SharedLibraryC();
    if (!g_xlibLibrary->loaded() && !g_xlibLibrary->load(XLIB_LIBRARY, error))
        return false;
    auto setHandler = reinterpret_cast<XSetIOErrorHandlerT>(g_xlibLibrary->symbol("XSetIOErrorHandler"));
    if (setHandler == nullptr) {
        error = std::string(XLIB_LIBRARY) + " has no XSetIOErrorHandler";
        return false;
    }
    g_displayLost.store(lost);
    setHandler(onDisplayIoError);
    return true;
}
#endif
