#pragma once
// Shared fixture of the status-bar, state-widget and busy-animation tests:
// a colour display context installed as the library's, the bar's pictures
// in a fresh instrument root, a status pool of plain values, a pending-event
// queue and a manual clock.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "app/framework/EditingServicesIC.h"
#include "app/adgets/editors/DefaultEditorC.h"
#include "app/framework/EditorIC.h"
#include "app/framework/EventHandlerC.h"
#include "app/graphics/QuillColorTessmarkDcC.h"
#include "devices/SPLMgr/StatusPoolIC.h"
#include "platform/ManualClockC.h"
#include "support/Eventually.h"
#include "support/TempRootC.h"
#include "WidgetTestSupport.h"

namespace sbtest
{

class StatusValuesC : public StatusPoolIC
{
public:
    short getStatus(unsigned short id, short& value) override;
    short setStatus(unsigned short id, short value) override;
    short getStatusInfo(unsigned short, unsigned short&, bool&, bool&, bool&) override { return 0; }
    void put(unsigned short id, short value) { setStatus(id, value); }

private:
    std::mutex m_mutex;
    std::map<unsigned short, short> m_values;
};

// A display context that counts its flushes and keeps the frame of each.
class CountingDcC : public QuillColorTessmarkDcC
{
public:
    void flush() override;
    std::uint32_t flushes() const { return m_flushes.load(); }
    std::vector<std::uint8_t> frameAt(std::size_t index);
    bool m_keepFrames = false;

private:
    std::atomic<std::uint32_t> m_flushes{0};
    std::mutex m_mutex;
    std::vector<std::vector<std::uint8_t>> m_frames;
};

class EditorD : public DefaultEditorC
{
public:
    EditorD() : DefaultEditorC(m_text, m_output, 4) {}
    char m_text[5] = "   0";
    char m_output[5] = {};
};

class EditingD : public EditingServicesIC
{
public:
    EditorIC* getActiveEditor() override { return m_running ? &m_editor : nullptr; }
    void editorHandleKey(EditorIC&, CommandC*&, const KeyEvtC&) override {}
    void editorHandleTouch(EditorIC&, CommandC*&, const TouchEvtC&) override {}
    void editorSetUpInputMethod(EditorIC&) override {}
    EventHandlerC* getInputMethod(bool) override { return nullptr; }
    void switchInputMethod(bool) override {}
    void setInputMethodPosition(const PointT&) override {}
    bool inputMethodFollowsField() override { return false; }
    PointT computeInputMethodPosition(const SizeT&) override { return PointT(); }
    EditorD m_editor;
    bool m_running = false;
};

class StatusBarFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // The frame as colour codes row by row, compared with golden/<name>.png.
    void expectFrame(const char* name);
    std::vector<std::uint8_t> frame();
    // The status-bar events queued so far (their icon types), emptied.
    std::vector<std::int32_t> takeBarEvents();

    TempRootC m_root;
    plat::ManualClockC m_clock;
    CountingDcC m_dc;
    StatusValuesC m_status;
    wtest::QueueC m_queue;
    EditingD m_editing;
};

} // namespace sbtest
