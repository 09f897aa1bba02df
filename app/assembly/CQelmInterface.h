#pragma once
#include <cstdint>

#include "app/framework/QelmExport.h"

// The application library as the starter drives it: Init before the worker
// thread starts, Start on that thread (it returns when the instrument shuts
// down), Stop and Cleanup after the thread has ended. No data of its own;
// behind it stands the global main object.
class QELM_API CQelmInterface
{
public:
    CQelmInterface() = default;
    ~CQelmInterface() = default;
    CQelmInterface(const CQelmInterface&) = default;
    CQelmInterface& operator=(const CQelmInterface&) = default;

    // Loads the selected language; its result.
    bool Init();
    // Makes the language file at this instrument path current and loads it;
    // false for a path with characters beyond 8 bits, an unknown file, or a
    // language the device services refuse.
    bool LoadLanguageDesc(const char16_t* path);
    // Start-up, main loop and shut-down of the main object on the calling
    // thread; true when the main object's run answered 0.
    bool Start();
    bool Stop();
    // Frees the language data.
    bool Cleanup();
    std::int16_t GetDialogId();
    void SetDialogId(std::int16_t id);
    // The dialog the application waits on for input: the topmost dialog of
    // the topmost application when it last asked for input (0 before that),
    // and how many keys and taps it had taken by then. Not GetDialogId, which
    // reads the id only SetDialogId writes. Safe from any thread; the
    // starter's script waits on it.
    std::int16_t GetInputDialogId(std::uint64_t* inputsTaken = nullptr);
    // Whether the application sits in its input wait with all it handled
    // drawn, and how many such waits it has begun. Any thread.
    bool IsWaitingForInput(std::uint64_t* waitsBegun = nullptr);
    // True while the main menu dialog (800) is the topmost dialog of the
    // topmost application.
    bool IsMainMenuActive();

protected:
    bool LoadLanguageDescForTarget();
};
