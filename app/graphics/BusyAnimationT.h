#pragma once
#include <atomic>
#include <cstdint>

#include "app/framework/BusyAnimationIC.h"
#include "app/framework/QelmExport.h"
#include "platform/ThreadC.h"

class BitmapRefC;

// The busy animation: a strip of frames painted one after the other in the
// middle of the screen by a worker thread while a long operation blocks the
// application thread; the thread starts with the first busy state. Nested busy states share it through a counter. The
// thread paints each frame under the drawing lock (DisplayLockC), so it never
// draws at the same time as the application thread.
class QELM_API BusyAnimationT : public BusyAnimationIC
{
public:
    static constexpr std::uint32_t FRAME_PERIOD_MS = 100;

    // The description of the strip.
    struct DescriptionT
    {
        std::uint8_t width;
        std::uint8_t height;
        std::uint16_t count;
        char16_t fileName[261];
    };

    // Created and initialised on first use and installed as the dialog
    // stack's busy animation.
    static BusyAnimationT* getInstance();
    // The instance when it exists; never creates one.
    static BusyAnimationT* getExisting();
    // Ends the thread (without time limit) and deletes the instance.
    static void deleteInstance();

    // Ends every busy state: a new dialog is shown without the animation.
    void reset() override;
    // One more busy state; the first one starts the painting.
    void start();
    // One busy state less; the last one ends the painting.
    void stop();

    bool isActive() const { return m_active.load(); }
    std::int32_t getNesting() const { return m_nesting; }
    bool hasThread() const { return m_thread.isRunning(); }
    // The frame painted last (0 to count - 1), -1 before the first.
    std::int32_t getLastFrame() const { return m_lastFrame.load(); }
    // Frames painted since creation.
    std::uint32_t getFramesPainted() const { return m_framesPainted.load(); }
    static const DescriptionT& getDescription() { return s_description; }

private:
    BusyAnimationT();
    ~BusyAnimationT() override;
    void initialise();
    void run(plat::ThreadC& thread);

    static BusyAnimationT* s_instance;
    static DescriptionT s_description;

    std::atomic<bool> m_active;
    std::atomic<bool> m_exit;
    std::atomic<const DescriptionT*> m_description;
    std::int32_t m_nesting; // application thread only
    BitmapRefC* m_picture;  // the worker's once created
    std::atomic<std::int32_t> m_lastFrame;
    std::atomic<std::uint32_t> m_framesPainted;
    bool m_threadStarted; // application thread only
    plat::ThreadC m_thread{plat::ThreadC::SERVICE_STACK_BYTES};
};
