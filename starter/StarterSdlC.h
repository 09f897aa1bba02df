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
};
#endif
