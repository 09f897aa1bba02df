#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/adgets/UserMsgBoxC.h"
#include "app/framework/EventTimerT.h"

// The slide show (box 1450, no softkeys): whole-screen pictures and short
// texts one after the other until a key or a touch. Mode 1, the demo, shows
// the ".bmp" and ".txt" files of the "\Demo" folder of the internal memory,
// or of the removable memory when the internal one has none; mode 2, the
// screen images, the "*_ScrImage.bmp" pictures of the bitmap folder (the
// screen saver). Files are read through the bounded readers of DemoFiles.h.
class MnuDemoDlgC : public UserMsgBoxC
{
public:
    static constexpr std::int16_t DIALOG_ID = 1450;
    static constexpr std::int32_t MODE_DEMO = 1;
    static constexpr std::int32_t MODE_SCREEN_IMAGES = 2;
    static constexpr std::int32_t DEFAULT_PERIOD_MS = 5000;
    static constexpr std::size_t MAX_PATH_CHARS = 400;

    explicit MnuDemoDlgC(std::int32_t mode);
    ~MnuDemoDlgC() override;
    MnuDemoDlgC(const MnuDemoDlgC&) = delete;
    MnuDemoDlgC& operator=(const MnuDemoDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void activate() override;
    void deactivate() override;
    void onTimer(EventC* event, CommandC*& command) override;
    void onKey(EventC* event, CommandC*& command) override;

    // Fills the list when it is empty; the position goes to the first entry.
    void scan();
    void clearList();
    void rewind() { m_position = 0; }
    // Draws the next drawable entry, dropping those that cannot be drawn.
    void showNext();
    // Draws one entry; false when it cannot be drawn.
    bool drawEntry(const std::u16string& path);

    std::int32_t getMode() const { return m_mode; }
    std::int32_t getPeriod() const { return m_period; }
    const std::vector<std::u16string>& getPictures() const { return m_pictures; }
    std::size_t getPosition() const { return m_position; }
    bool isShowRunning() const { return m_showRunning != 0; }
    bool isFromRemovable() const { return m_fromRemovable != 0; }
    const EventTimerT& getSlideTimer() const { return m_slideTimer; }

private:
    void scanFolder(const std::u16string& folder, const std::u16string& pattern);
    void closeShow(CommandC*& command);

    EventTimerT m_slideTimer;
    std::int32_t m_period;
    std::vector<std::u16string> m_pictures;
    std::size_t m_position;
    std::int32_t m_mode;
    std::uint8_t m_showRunning;
    std::uint8_t m_fromRemovable;
    short m_savedStatus33;
    short m_savedStatus29;
    short m_showStatus33;
    short m_showStatus29;
};

// The process-wide holder of the last show, shared by the start-up demo, the
// start-up settings' demo-now softkey and the screen saver.
// Runs the show of the mode modally (a box of the same mode is reused: with
// rescan its list is read again, else it starts at its first picture); true
// when there was something to show.
bool startDemo(std::int32_t mode, bool rescan);
// The next start builds a new box.
void clearDemoMode();
bool isDemoRunning();
// The holder's box, or null (for the tests).
MnuDemoDlgC* getDemoBox();
// Deletes the holder's box (library end).
void deleteDemoHolder();
