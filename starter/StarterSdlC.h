#pragma once
#ifdef ORLA_HAVE_SDL2
#include <string>

#include <SDL.h>

// The SDL functions the window uses.
#define ORLA_STARTER_SDL_FUNCTIONS(X)                                                                                  \
    X(SDL_CreateRenderer)                                                                                              \
    X(SDL_CreateTexture)                                                                                               \
    X(SDL_CreateWindow)                                                                                                \
    X(SDL_DestroyRenderer)                                                                                             \
    X(SDL_DestroyTexture)                                                                                              \
    X(SDL_DestroyWindow)                                                                                               \
    X(SDL_GetCurrentVideoDriver)                                                                                       \
    X(SDL_GetError)                                                                                                    \
    X(SDL_HideWindow)                                                                                                  \
    X(SDL_Init)                                                                                                        \
    X(SDL_PollEvent)                                                                                                   \
    X(SDL_PushEvent)                                                                                                   \
    X(SDL_Quit)                                                                                                        \
    X(SDL_RaiseWindow)                                                                                                 \
    X(SDL_RegisterEvents)                                                                                              \
    X(SDL_RenderClear)                                                                                                 \
    X(SDL_RenderCopy)                                                                                                  \
    X(SDL_RenderPresent)                                                                                               \
    X(SDL_SetHint)                                                                                                     \
    X(SDL_ShowWindow)                                                                                                  \
    X(SDL_UpdateTexture)                                                                                               \
    X(SDL_WaitEventTimeout)

// SDL2 is loaded when the window opens, not with the program: a headless run
// never maps the display library and the many libraries it brings along.
class StarterSdlC
{
public:
    static constexpr const char* LIBRARY = "libSDL2-2.0.so.0";

    struct FunctionsT
    {
#define ORLA_STARTER_SDL_FIELD(name) decltype(&::name) name = nullptr;
        ORLA_STARTER_SDL_FUNCTIONS(ORLA_STARTER_SDL_FIELD)
#undef ORLA_STARTER_SDL_FIELD
    };

    // Loads the library on the first call and keeps it for the process (SDL
    // leaves handlers and threads behind that outlive SDL_Quit); nullptr with
    // the reason in error when it or one of its functions is missing.
    static const FunctionsT* load(std::string& error);
    // The functions once loaded, else nullptr.
    static const FunctionsT* loaded();

    // What runs when the window's display connection is lost (the X server
    // stopped, the desktop session ended). It runs on the thread whose X
    // call met the loss, inside that call, and must not return: the X
    // library would end the process with exit() then, running the static
    // destructors while the instrument's threads still use them.
    using DisplayLostT = void (*)();
    // Makes lost the X library's I/O error handler when SDL runs on its x11
    // driver (after SDL_Init), for the process; true with nothing to do on
    // other drivers (they report a lost display as a quit event). False with
    // the reason in error when the X library or its call is missing.
    static bool catchDisplayLoss(DisplayLostT lost, std::string& error);
};
#endif
