// The message box: answers by button, escape, its timer, a serial line and
// the shut-down message (both put back behind what was queued), a recorded
// key sequence, other keys, the page key, nested boxes, no display, and a
// box whose layout gives no dialog widget. The modal loop takes real events
// from the event source; the tests queue them in the pending queue.
#include "EntryFixture.h"
#include "GraphicsTestSupport.h"
#include "app/adgets/MsgBoxAdgC.h"
#include "app/adgets/UserMsgBoxC.h"
#include "app/framework/DisplayContextIC.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/MirtEvtC.h"
#include "app/framework/SerialIOEvtC.h"
#include "app/framework/WidgetFactoryIC.h"
#include "app/graphics/BusyAnimationT.h"
#include "app/graphics/DialogWdgC.h"
#include "app/graphics/DisplayLockC.h"
#include "app/graphics/PageWdgC.h"
#include "app/graphics/SoftkeysWdgC.h"
#include "app/graphics/WidgetC.h"
#include "support/Eventually.h"

namespace mbt
{
const std::int16_t YES = 1002;
const std::int16_t NO = 1003;

KeyEvtC* keyEvt(std::int32_t code)
{
    return new KeyEvtC(code, char16_t(0xFFFF));
}

// A box that runs a hook on key 35 (which the box itself ignores), so a
// test can look at the frame or open a box inside the loop.
class HookedBoxC : public MsgBoxAdgC
{
public:
    using MsgBoxAdgC::MsgBoxAdgC;
    void onKey(EventC* event, CommandC*& command) override
    {
        const KeyEvtC* k = KeyEvtC::fromEvent(event);
        if (command == nullptr && k != nullptr && k->getKeyCode() == 35 && hook)
            hook();
        MsgBoxAdgC::onKey(event, command);
    }
    std::function<void()> hook;
};

// A factory that binds a widget which is not a dialog widget.
class OddFactoryD : public WidgetFactoryIC
{
public:
    bool createDialogWidgets(DialogAdgC& dialog) override
    {
        // The dialog deletes it when it hides.
        dialog.setWidget(new WidgetC(static_cast<WDG_TYPE>(6)));
        return true;
    }
};

class MsgBoxAdgTest : public entry::EntryFixture
{
protected:
    // The answer of a shown box's tree to one key.
    CommandC* answer(DialogWdgC* tree, std::int32_t code)
    {
        // The bar knows what its keys show once it has drawn them.
        CommandC* command = nullptr;
        tree->passEvent(&m_dc, command);
        EventC* event = keyEvt(code);
        tree->handleEvent(event, command);
        delete event;
        return command;
    }
    std::vector<std::int32_t> pendingKeys()
    {
        std::vector<std::int32_t> codes;
        while (EventC* event = m_pending.pop())
        {
            if (const KeyEvtC* k = KeyEvtC::fromEvent(event))
                codes.push_back(k->getKeyCode());
            else
                codes.push_back(-event->getType());
            delete event;
        }
        return codes;
    }
    void expectFrameAsItIs(const char* name)
    {
        const std::string diff = gfx::compareGolden(name, gfx::frameCodes(m_dc, false, false), 320, 240);
        EXPECT_TRUE(diff.empty()) << diff;
    }
};
} // namespace mbt

using namespace mbt;

TEST_F(MsgBoxAdgTest, ButtonsOneToTenAnswerOneZeroTwoToNine)
{
    // Both constructors on one bar of three levels: ids 9341.. are buttons.
    struct CaseT
    {
        bool second;
        int button;
        int answer;
    };
    const CaseT cases[] = {{false, 1, 1}, {false, 2, 0}, {false, 3, 2}, {false, 4, 3}, {true, 3, 2},
                           {true, 4, 3},  {true, 5, 4},  {true, 6, 5},  {true, 7, 6},  {true, 8, 7},
                           {true, 9, 8},  {true, 10, 9}};
    for (const CaseT& c : cases)
    {
        std::int32_t variable = 7;
        std::unique_ptr<MsgBoxAdgC> box;
        if (c.second)
            box = std::make_unique<MsgBoxAdgC>(9340, 9349, 9343, 9344, 9345, 9346, 9347, 9348, 9351, 9352);
        else
            box = std::make_unique<MsgBoxAdgC>(9340, 9349, 9341, 9342, &variable, 9343, 9344);
        EXPECT_EQ(box->getAnswer(), -1);
        EXPECT_EQ(variable, c.second ? 7 : -1);
        ASSERT_TRUE(box->show());
        auto* tree = dynamic_cast<DialogWdgC*>(box->getWidget());
        ASSERT_NE(tree, nullptr);
        // Button n sits at place (n - 1) % 4 of level (n - 1) / 4.
        tree->getCurrentPage()->findSoftkeysWdg()->setLevel(static_cast<std::int16_t>((c.button - 1) / 4));
        CommandC* command = answer(tree, 31 + (c.button - 1) % 4);
        EXPECT_EQ(box->getAnswer(), c.answer) << "button " << c.button;
        ASSERT_NE(DlgCmdC::fromCommand(command), nullptr) << "button " << c.button;
        EXPECT_EQ(DlgCmdC::fromCommand(command)->getOperation(), DLG_OP_CLOSE);
        EXPECT_EQ(command->getTarget(), box.get());
        if (!c.second)
        {
            EXPECT_EQ(variable, c.answer);
        }
        delete command;
        box->hide();
    }
}

TEST_F(MsgBoxAdgTest, RunAnswersByButtonEscapeAndTimer)
{
    // Yes on the first softkey, no on the fourth, escape.
    struct CaseT
    {
        std::int32_t key;
        int answer;
    };
    for (const CaseT& c : {CaseT{31, 1}, CaseT{34, 0}, CaseT{14, 0}})
    {
        std::int32_t variable = 5;
        m_pending.push(keyEvt(c.key));
        MsgBoxAdgC box(9310, 9312, YES, NO, &variable);
        EXPECT_EQ(box.run(), c.answer) << c.key;
        EXPECT_EQ(variable, c.answer);
        EXPECT_FALSE(box.isRunning());
        EXPECT_EQ(box.getWidget(), nullptr);
    }
    // A box with an 800 ms timer answers 0 at its first tick.
    MsgBoxAdgC timed(9310, 9312, YES, NO);
    timed.setTimerPeriod(800);
    const std::uint64_t start = m_clock.nowMs();
    {
        // Held while a tick waits to be taken, so the clock does not run past it.
        entry::ClockPumpC pump(m_clock, 20);
        EXPECT_EQ(timed.run(), 0);
    }
    EXPECT_GE(m_clock.nowMs() - start, 800u);
    EXPECT_LT(m_clock.nowMs() - start, 1000u);
    EXPECT_FALSE(timed.getTimer().isRunning());
}

TEST_F(MsgBoxAdgTest, SerialLineAndShutDownCloseTheBoxAndComeBackAfterWhatWasQueued)
{
    // The line closes the box; the two keys behind it stay first.
    m_pending.push(new SerialIOEvtC("GET/M/WI:11"));
    m_pending.push(keyEvt(22));
    m_pending.push(keyEvt(5));
    {
        // A box id is registered once at a time: one box after the other.
        MsgBoxAdgC box(9310, 9312, YES, NO);
        EXPECT_EQ(box.run(), 0);
    }
    EXPECT_EQ(pendingKeys(), (std::vector<std::int32_t>{22, 5, -UI_EVENT_SERIAL_LINE}));

    // The shut-down message likewise, through the program base.
    m_pending.push(new MirtEvtC(6, 0));
    m_pending.push(keyEvt(21));
    {
        UserMsgBoxC user(9310, 9312, YES, NO);
        EXPECT_EQ(user.run(), 0);
    }
    EXPECT_EQ(pendingKeys(), (std::vector<std::int32_t>{21, -UI_EVENT_MIRT}));
    // Another device message does not close a plain box.
    MsgBoxAdgC plain(9310, 9312, YES, NO);
    CommandC* command = nullptr;
    MirtEvtC other(9, 0);
    plain.onDeviceMessage(&other, command);
    EXPECT_EQ(command, nullptr);
}

TEST_F(MsgBoxAdgTest, OtherKeysBeepThePageKeyTurnsAndNothingRunsWithoutDisplayOrDuringASequence)
{
    MsgBoxAdgC box(9330, 9332, 1000, 2);
    ASSERT_TRUE(box.show());
    auto* tree = dynamic_cast<DialogWdgC*>(box.getWidget());
    ASSERT_NE(tree, nullptr);
    // Any other key beeps and is swallowed.
    CommandC* swallowed = answer(tree, 5);
    ASSERT_NE(swallowed, nullptr);
    EXPECT_EQ(swallowed->getKind(), CMD_KIND_NOP);
    EXPECT_EQ(calls("beepAlarm"), 1);
    delete swallowed;
    EXPECT_EQ(box.getAnswer(), -1);
    // The page key turns the page; key 35 does nothing.
    CommandC* turned = answer(tree, 18);
    ASSERT_NE(turned, nullptr);
    EXPECT_EQ(tree->getCurrentPageIndex(), 1);
    delete turned;
    EXPECT_EQ(answer(tree, 35), nullptr);
    box.hide();
    {
        MsgBoxAdgC single(9310, 9312, YES, NO);
        ASSERT_TRUE(single.show());
        EXPECT_EQ(answer(dynamic_cast<DialogWdgC*>(single.getWidget()), 18), nullptr);
        single.hide();
    }

    // While a key sequence is recorded every box says yes unseen.
    keySeqStartRecording();
    {
        MsgBoxAdgC recorded(9310, 9312, YES, NO);
        EXPECT_EQ(recorded.run(), 1);
        EXPECT_EQ(recorded.getWidget(), nullptr);
    }
    keySeqStopRecording();
    // Without a display context: the current answer.
    DisplayContextIC::install(nullptr);
    MsgBoxAdgC blind(9310, 9312, YES, NO);
    blind.setAnswer(4);
    EXPECT_EQ(blind.run(), 4);
    DisplayContextIC::install(&m_dc);
    EXPECT_TRUE(m_pending.isEmpty());
}

TEST_F(MsgBoxAdgTest, NestedBoxesAndABoxWithoutDialogWidget)
{
    int inner = -2;
    HookedBoxC outer(9320, 9322, 9323, 9324, 9325, 2, 2, 2, 2, 2);
    outer.hook = [&] {
        // The outer box is drawn and running while the inner one asks.
        EXPECT_TRUE(outer.isRunning());
        MsgBoxAdgC question(9310, 9312, YES, NO);
        inner = question.run();
        EXPECT_NE(outer.getWidget(), nullptr);
    };
    m_pending.push(keyEvt(35));
    m_pending.push(keyEvt(31)); // yes, in the inner box
    m_pending.push(keyEvt(33)); // the outer box's third button (button 5)
    EXPECT_EQ(outer.run(), 4);
    EXPECT_EQ(inner, 1);

    // A layout that gives no dialog widget: the box is closed again and
    // answers at once, not left running.
    OddFactoryD odd;
    WidgetFactoryIC* real = WidgetFactoryIC::instance();
    WidgetFactoryIC::install(&odd);
    MsgBoxAdgC box(9310, 9312, YES, NO);
    box.setBusyIcon();
    box.setAnswer(3);
    EXPECT_EQ(box.run(), 3);
    EXPECT_FALSE(box.isRunning());
    EXPECT_FALSE(box.isOverlay());
    WidgetFactoryIC::install(real);
}

TEST_F(MsgBoxAdgTest, FramesOfAQuestionOverADialogAndOfABusyBox)
{
    entry::FieldC field(9301, "P1", "");
    DialogAdgC dialog(9300);
    DialogWdgC* below = show(dialog);
    ASSERT_NE(below, nullptr);
    CommandC* pass = nullptr;
    below->passEvent(&m_dc, pass);

    {
        HookedBoxC question(9310, 9312, YES, NO);
        question.hook = [&] { expectFrameAsItIs("w30_question_box"); };
        m_pending.push(keyEvt(35));
        m_pending.push(keyEvt(14));
        EXPECT_EQ(question.run(), 0);
    }
    below->passEvent(&m_dc, pass);
    {
        HookedBoxC busy(9310, 9312, YES, NO);
        busy.setBusyIcon();
        busy.hook = [&] {
            // The animation thread paints its first frame once it sees the
            // busy state and the next only when the clock moves 100 ms, so
            // the frame is known. A thread that reached its idle poll before
            // the state started sleeps on the manual clock: move the clock a
            // millisecond at a time, each time once the thread sleeps again,
            // until the first frame is there, so at most a millisecond passes
            // after it (never the next frame's 100).
            BusyAnimationT* animation = BusyAnimationT::getExisting();
            ASSERT_NE(animation, nullptr);
            EXPECT_TRUE(animation->isActive());
            while (animation->getFramesPainted() == 0)
            {
                ASSERT_TRUE(eventually(
                    [&] { return animation->getFramesPainted() > 0 || plat::detail::timedWaitCount() > 0; }));
                if (animation->getFramesPainted() == 0)
                    m_clock.advance(1);
            }
            EXPECT_EQ(animation->getFramesPainted(), 1u);
            DisplayLockC lock;
            expectFrameAsItIs("w30_question_box_busy");
        };
        m_pending.push(keyEvt(35));
        m_pending.push(keyEvt(31));
        EXPECT_EQ(busy.run(), 1);
    }
    // The busy state ended with the box.
    EXPECT_FALSE(BusyAnimationT::getExisting()->isActive());
    dialog.hide();
}
