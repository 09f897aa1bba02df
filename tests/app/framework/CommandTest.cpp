// Commands and their execution, and the event classes they travel with.
#include "ChainDoubles.h"

#include <cstring>

#include "app/adgets/editors/DefaultEditorC.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/EditorIC.h"
#include "app/framework/ErrorEvtC.h"
#include "app/framework/MeasurementEvtC.h"
#include "app/framework/PoolDataEvtC.h"
#include "app/framework/RemoteEvtC.h"
#include "app/framework/Rs232CmdEvtC.h"
#include "app/framework/SleepEvtC.h"
#include "app/framework/StatusBarEvtC.h"
#include "app/framework/TouchEvtC.h"
#include "app/framework/UserDlgCmdC.h"

using namespace fw;

namespace
{
// For tests that need the fixture's factory or the applications it supports; tests on bare events
// and commands use TEST.
class CommandRunTest : public FrameworkFixture
{
};

// The editable leaf: sees the copy of an edit command in its filterCommand
// and may replace it.
class LeafD : public EventHandlerC
{
public:
    // The cast is unchecked, so this leaf may be handed nothing but edit commands. It records what
    // it sees before replacing it, because the replacement deletes the command it was given.
    void filterCommand(CommandC*& command) override
    {
        seen.push_back(static_cast<EdCmdC*>(command)->getOperation());
        keyCodes.push_back(static_cast<EdCmdC*>(command)->getKeyCode());
        if (replace)
        {
            delete command;
            command = new NopCmdC();
        }
    }
    std::vector<int> seen;
    std::vector<int> keyCodes;
    bool replace = false;
};

// An editor whose validity the test can switch. The text has four characters plus the terminating
// zero, which is why both buffers hold five.
class EditorD : public DefaultEditorC
{
public:
    EditorD() : DefaultEditorC(m_text, m_output, 4) {}
    bool isValid() const override { return valid; }
    bool valid = true;
    char m_text[5] = "   0";
    char m_output[5] = {};
};
} // namespace

TEST(EventTest, IsSetAndDowncastsByType)
{
    ErrorEvtC error(3);
    KeyEvtC key(15, 13), noKey(0, 0xFFFF);
    // The point (-1, -1) is a real value for a touch, while an x of 0xFFFF means no point. The two
    // must stay apart: cut to a signed 16-bit number, 0xFFFF would turn into -1.
    TouchEvtC touch(PointT(10, 20)), wake(PointT(-1, -1)), noPoint(PointT(0xFFFF, 5));
    MeasurementEvtC meas;
    TimerEvtC timer(4);
    MirtEvtC mirt(9, 800), noMirt(0, 0);
    PoolDataEvtC pool(1, 1019);
    SerialIOEvtC line("GET/M/WI11");
    RemoteEvtC remote(12);
    Rs232CmdEvtC cmd;
    StatusBarEvtC bar(5), noBar(0);
    SleepEvtC sleep(100);

    struct CaseT
    {
        const EventC* event;
        std::int32_t type;
        bool set;
    };
    // Types 1 to 12 each appear at least once. Types 2, 3, 6 and 11 also have an event that is not
    // set, made with an empty value such as code 0.
    const CaseT cases[] = {
        {&error, 1, true},  {&key, 2, true},    {&noKey, 2, false}, {&touch, 3, true}, {&wake, 3, true},
        {&noPoint, 3, false}, {&meas, 4, true}, {&timer, 5, true},  {&mirt, 6, true},  {&noMirt, 6, false},
        {&pool, 7, true},   {&line, 8, true},   {&remote, 9, true}, {&cmd, 10, true},  {&bar, 11, true},
        {&noBar, 11, false}, {&sleep, 12, true},
    };
    for (const CaseT& c : cases)
    {
        EXPECT_EQ(c.event->getType(), c.type);
        EXPECT_EQ(c.event->isSet(), c.set) << c.type;
        // Each downcast answers only its own type.
        EXPECT_EQ(KeyEvtC::fromEvent(c.event) != nullptr, c.type == 2);
        // The downcast goes by type and ignores whether the event is set: noPoint is not set, yet
        // it still converts to a touch.
        EXPECT_EQ(TouchEvtC::fromEvent(c.event) != nullptr, c.type == 3);
        EXPECT_EQ(MirtEvtC::fromEvent(c.event) != nullptr, c.type == 6);
        EXPECT_EQ(toSerialIOEvt(c.event) != nullptr, c.type == 8);
        EXPECT_EQ(StatusBarEvtC::fromEvent(c.event) != nullptr, c.type == 11);
        EXPECT_EQ(toSleepEvt(c.event) != nullptr, c.type == 12);
    }
    // Null converts to null, so a result that may be empty can be passed to a downcast without a
    // test of its own.
    const EventC* none = nullptr;
    EXPECT_EQ(ErrorEvtC::fromEvent(none), nullptr);
    EXPECT_EQ(KeyEvtC::fromEvent(none), nullptr);
    EXPECT_EQ(TimerEvtC::fromEvent(none), nullptr);
    EXPECT_EQ(PoolDataEvtC::fromEvent(none), nullptr);
    EXPECT_EQ(RemoteEvtC::fromEvent(none), nullptr);
    EXPECT_EQ(Rs232CmdEvtC::fromEvent(none), nullptr);
    EXPECT_EQ(toSerialIOEvt(none), nullptr);
    EXPECT_EQ(toSleepEvt(none), nullptr);

    PointT p;
    EXPECT_TRUE(wake.getPoint(p));
    EXPECT_EQ(p, PointT(-1, -1));
}

TEST(EventTest, SerialLineKeepsAtMost1023Characters)
{
    // Longer than the limit, so the line is cut from 1500 to 1023 characters; copying and
    // assigning must then carry the cut line in full.
    const std::string longLine(1500, 'x');
    SerialIOEvtC line(longLine.c_str());
    EXPECT_EQ(std::strlen(line.getLine()), 1023u);
    SerialIOEvtC copy(line);
    EXPECT_EQ(std::string(copy.getLine()), longLine.substr(0, 1023));
    // A null pointer is accepted and gives an empty line, which the assignment below then
    // overwrites.
    SerialIOEvtC empty(nullptr);
    EXPECT_STREQ(empty.getLine(), "");
    empty = line;
    EXPECT_EQ(std::strlen(empty.getLine()), 1023u);
}

TEST(CommandTest, ValidityAndPlainExecution)
{
    NopCmdC nop;
    // The two commands share the value 5; kind 0 alone makes the second one invalid.
    UserCmdC user(1000, 5), noKind(0, 5);
    UserDlgCmdC userDlg(6, 77);
    EXPECT_TRUE(nop.isValid());
    EXPECT_TRUE(nop.execute());
    EXPECT_TRUE(user.isValid());
    EXPECT_TRUE(user.execute());
    EXPECT_FALSE(noKind.isValid());
    EXPECT_EQ(userDlg.getKind(), CMD_KIND_USER_DLG);
    EXPECT_EQ(userDlg.getDialogValue(), 77);

    // clone copies every member, the target included.
    EventHandlerC target;
    userDlg.setTarget(&target);
    // The clone is a separate object owned by the caller, and it keeps its derived type: the
    // dialog value is still there although the copy is made through the base interface.
    CommandC* copy = userDlg.clone();
    EXPECT_EQ(copy->getTarget(), &target);
    EXPECT_EQ(copy->getValue(), 6);
    EXPECT_EQ(static_cast<UserDlgCmdC*>(copy)->getDialogValue(), 77);
    delete copy;

    // A conversion gives back the same object when the type matches, and null for another type or
    // for a null command.
    EXPECT_EQ(toNopCmd(&nop), &nop);
    EXPECT_EQ(toNopCmd(&user), nullptr);
    EXPECT_EQ(DlgCmdC::fromCommand(&user), nullptr);
    EXPECT_EQ(toApplCmd(nullptr), nullptr);
    EXPECT_EQ(toEdCmd(nullptr), nullptr);
}

TEST(CommandTest, EditCommandReachesItsOwnerAsACopy)
{
    LeafD leaf;
    // Starts with operation 0 and no owner. Either one is checked here: the first makes the
    // command invalid, the second lets execute fail.
    EdCmdC ed;
    EXPECT_FALSE(ed.isValid()); // operation 0
    EXPECT_FALSE(ed.execute()); // no owner
    ed.setOwner(&leaf);

    KeyEvtC* key = new KeyEvtC(3, u'2');
    ed.setKeyEvent(key);
    delete key; // the command keeps its own copy
    EXPECT_EQ(ed.getKeyCode(), 3);
    EXPECT_EQ(ed.getKeyChar(), u'2');

    // These operations are passed on to the owner. DONE and 7, tried further down, do not reach
    // it.
    const int passed[] = {1, 2, 3, 4, 5, 6, 9};
    for (int op : passed)
    {
        ed.setOperation(op);
        EXPECT_TRUE(ed.isValid());
        EXPECT_TRUE(ed.execute()) << op;
    }
    EXPECT_EQ(leaf.seen, std::vector<int>(std::begin(passed), std::end(passed)));
    // Seven operations were executed, so code 3 is expected seven times: each copy handed to the
    // leaf still carries the key event.
    EXPECT_EQ(leaf.keyCodes, std::vector<int>(7, 3));

    leaf.seen.clear();
    ed.setOperation(EDIT_OP_DONE);
    // DONE succeeds without the owner seeing anything, whereas 7 fails. The result tells them
    // apart, the empty list does not.
    EXPECT_TRUE(ed.execute());
    ed.setOperation(7);
    EXPECT_FALSE(ed.execute());
    EXPECT_TRUE(leaf.seen.empty());

    // Whatever the owner leaves in place of the copy is deleted.
    leaf.replace = true;
    // The leaf now deletes its copy and leaves another command in its place. The original is not
    // touched and can be used again below.
    ed.setOperation(EDIT_OP_BEGIN);
    EXPECT_TRUE(ed.execute());

    // With an editor, its own test decides too.
    EditorD editor;
    // The editor is a local object, so the command merely refers to it and must not delete it.
    ed.setEditor(&editor);
    EXPECT_TRUE(ed.isValid());
    editor.valid = false;
    EXPECT_FALSE(ed.isValid());

    EdCmdC copy(ed);
    // Clearing the touch event on the copy leaves its key event alone, so the two are held
    // separately.
    copy.setTouchEvent(nullptr);
    EXPECT_EQ(copy.getKeyCode(), 3);
    EXPECT_EQ(copy.getTouchEvent(), nullptr);
    // With no key event set, the key character reads as 0xFFFF, the value for no character.
    EXPECT_EQ(EdCmdC(4).getKeyChar(), char16_t(0xFFFF));
}

TEST_F(CommandRunTest, DialogCommandsOpenReplaceAndClose)
{
    std::vector<std::string> log;
    TestApplC app;
    DlgCmdC open;
    auto* first = new TestDlgC(100, &log);
    open.setOperation(first, DLG_OP_OPEN);
    EXPECT_TRUE(open.isValid()); // no executor needed to be valid
    // Without an executor the command fails but keeps its dialog, so the same command works once
    // the application is bound to it.
    EXPECT_FALSE(open.execute());
    bindDlgCmdExecutor(&open, &app);
    EXPECT_EQ(open.getExecutor(), &app);
    EXPECT_TRUE(open.execute());
    EXPECT_EQ(app.getTopDialog(), first);

    DlgCmdC replace;
    auto* second = new TestDlgC(101, &log);
    replace.setOperation(second, DLG_OP_REPLACE);
    replace.setExecutor(&app);
    EXPECT_TRUE(replace.execute());
    EXPECT_EQ(app.getTopDialog(), second);
    EXPECT_EQ(app.getDialogStack().count(), 1);
    // A count of 1 on the stack would not reveal a leak; the number of living dialogs does.
    EXPECT_EQ(LiveT::dialogs, 1); // the replaced one is deleted

    // Replacing the topmost dialog by itself keeps it.
    DlgCmdC same;
    same.setOperation(second, DLG_OP_REPLACE);
    same.setExecutor(&app);
    EXPECT_TRUE(same.execute());
    EXPECT_EQ(app.getTopDialog(), second);
    EXPECT_EQ(LiveT::dialogs, 1);

    // A dialog that cannot be shown is not taken over: false, the previous
    // one shown and active again, and the refused one goes with the command.
    factory.failing[102] = true;
    DlgCmdC refused;
    refused.setOperation(new TestDlgC(102, &log), DLG_OP_OPEN);
    refused.setExecutor(&app);
    log.clear();
    EXPECT_FALSE(refused.execute());
    EXPECT_EQ(app.getTopDialog(), second);
    // Dialog 101 is hidden before 102 is tried and then brought back, the same undo as for a
    // direct push.
    EXPECT_EQ(log, (std::vector<std::string>{"101 deactivate", "101 hide", "102 show", "101 show", "101 activate"}));
    // Checked while the refusing command still exists: by the end of execute the dialog is already
    // gone.
    EXPECT_EQ(LiveT::dialogs, 1);

    DlgCmdC close;
    // Closing acts on the topmost dialog, so it is valid without a dialog, while opening without
    // one is not.
    close.setOperation(nullptr, DLG_OP_CLOSE);
    EXPECT_TRUE(close.isValid());
    close.setExecutor(&app);
    EXPECT_TRUE(close.execute());
    EXPECT_EQ(app.getTopDialog(), nullptr);
    // With the stack empty the application must not keep a next handler, which would point into a
    // deleted widget.
    EXPECT_EQ(app.getNextHandler(), nullptr);
    EXPECT_EQ(LiveT::dialogs, 0);

    DlgCmdC noDialog;
    noDialog.setOperation(nullptr, DLG_OP_OPEN);
    noDialog.setExecutor(&app);
    EXPECT_FALSE(noDialog.isValid());
    EXPECT_FALSE(noDialog.execute());
    DlgCmdC unknown;
    unknown.setOperation(nullptr, 7);
    unknown.setExecutor(&app);
    EXPECT_FALSE(unknown.execute());
}

TEST_F(CommandRunTest, ApplicationCommandsOnTheMainObject)
{
    MainD main;
    // The first application is the main menu of this object. It stays at the bottom of the stack
    // through the whole test.
    ASSERT_EQ(main.startApplication(new TestApplC(800)), 0);

    ApplCmdC start;
    start.setOperation(nullptr, APPL_OP_START);
    start.setExecutor(&main);
    EXPECT_FALSE(start.isValid());
    EXPECT_FALSE(start.execute()); // no application

    ApplCmdC end;
    end.setOperation(nullptr, APPL_OP_END);
    EXPECT_FALSE(end.execute()); // no executor
    end.setExecutor(&main);
    EXPECT_TRUE(end.isValid());
    EXPECT_TRUE(end.execute()); // only the main menu: nothing happens
    // Ending succeeds but leaves the last application in place, so the stack does not become empty
    // this way.
    EXPECT_EQ(main.count(), 1u);

    // Five more fill the stack; the seventh is refused and not leaked.
    for (int i = 0; i < 6; ++i)
    {
        ApplCmdC more;
        more.setOperation(new TestApplC(static_cast<std::int16_t>(900 + i)), APPL_OP_START);
        more.setExecutor(&main);
        // True also for the application that finds no room, so the result does not tell whether it
        // was started; the count does.
        EXPECT_TRUE(more.execute());
    }
    EXPECT_EQ(main.count(), 6u);
    // One main menu and five of the six new ones are alive: the application with id 905 was
    // refused and deleted.
    EXPECT_EQ(LiveT::applications, 6);

    // The same command runs a second time and now removes one application, from 6 to 5. Returning
    // to main then removes the other four at once.
    EXPECT_TRUE(end.execute());
    EXPECT_EQ(main.count(), 5u);
    ApplCmdC home;
    home.setOperation(nullptr, APPL_OP_RETURN_TO_MAIN);
    home.setExecutor(&main);
    EXPECT_TRUE(home.execute());
    EXPECT_EQ(main.count(), 1u);
    EXPECT_EQ(LiveT::applications, 1);

    ApplCmdC unknown;
    unknown.setOperation(nullptr, 9);
    unknown.setExecutor(&main);
    EXPECT_FALSE(unknown.execute());
}
