// The language choice at start-up, the start-up settings of the tools menu
// and the demo slide show with its bounded readers, on the real pools, file
// manager and the layouts of the language file (a monochrome test display).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "MsgBoxFixture.h"
#include "app/framework/ApplCmdC.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeySequence.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/QuillC.h"
#include "app/framework/RegistryC.h"
#include "app/framework/TimerEvtC.h"
#include "app/framework/UiServices.h"
#include "app/framework/UserDlgCmdC.h"
#include "app/graphics/BitmapC.h"
#include "app/graphics/CDib.h"
#include "app/graphics/DialogWdgC.h"
#include "app/menus/DemoFiles.h"
#include "app/menus/LanguageSelectDlgC.h"
#include "app/menus/MenuApplC.h"
#include "app/menus/MenuToolsApplC.h"
#include "app/menus/MnuDemoDlgC.h"
#include "app/menus/MnuSeqDlgC.h"
#include "app/menus/MnuToolsDlgC.h"
#include "app/services/SettingsCacheC.h"
#include "devices/FSMgr/FSMgrC.h"

namespace
{
using namespace msgbox;
namespace fs = std::filesystem;

// A BMP of the given size and depth, as the bytes of a file.
std::vector<std::uint8_t> startupBmp(std::int32_t w, std::int32_t h, std::uint16_t bits)
{
    // The 16-bit branch returns from inside the if, and other depths go on to CDib below. The
    // branch casts the height to unsigned, so it takes positive heights; the CDib path also gets
    // the negative height used by one picture case.
    std::vector<std::uint8_t> out;
    if (bits == 16)
    {
        // Written by hand: 16-bit pictures have no colour table.
        const std::uint32_t stride = ((std::uint32_t(w) * 16 + 31) / 32) * 4;
        // Rows are padded to whole 32-bit words. At 320 pixels (320 * 16 + 31) / 32 gives 160
        // words, a stride of 640 bytes, and 240 such rows make 153600 bytes of picture. With the
        // 54 header bytes the file has 153654 bytes.
        const std::uint32_t image = stride * std::uint32_t(h);
        out.assign(54 + image, 0);
        // Stores a value low byte first, as BMP headers need it, independent of the byte order and
        // alignment rules of the host. The caller must keep at + 3 inside the buffer, since
        // nothing is checked here.
        auto put32 = [&](std::size_t at, std::uint32_t v) {
            for (int i = 0; i < 4; ++i)
                out[at + i] = std::uint8_t(v >> (8 * i));
        };
        out[0] = 'B';
        out[1] = 'M';
        put32(2, 54 + image);
        // The pixels begin straight after the 14-byte file header and the 40-byte info header,
        // hence 54. The 40 written next is the info header's own size, by which readers recognise
        // its layout.
        put32(10, 54);
        put32(14, 40);
        put32(18, std::uint32_t(w));
        put32(22, std::uint32_t(h));
        // Planes and bits per pixel are 16-bit fields. Both values fit in the low byte, and the
        // high bytes are already 0 from the assign above.
        out[26] = 1;
        out[28] = 16;
        put32(34, image);
        return out;
    }
    CDib dib(SizeT(w, h), bits);
    // A failed EXPECT is recorded but does not stop the helper, so the caller still gets whatever
    // bytes were written and the test goes on.
    EXPECT_TRUE(dib.makeImage());
    EXPECT_TRUE(dib.write(out, true));
    return out;
}

// Makes the parent folders first, because an ofstream does not create them. The stream is a
// temporary that closes at the end of its statement, so the bytes are in the file before the
// caller goes on to read it.
void startupWrite(const fs::path& path, const std::vector<std::uint8_t>& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
}

// The text twin of startupWrite. Binary mode keeps line feeds as single bytes, so the length of
// the file is the length of the string on any host.
void startupWriteText(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Runs the menu dialogs under a real quill and the real file manager, while the rest of the
// environment comes from MsgBoxFixture. Key recording, playback, the demo holder and the settings
// cache live outside the fixture object, so they are put back by hand around each case.
class StartupSettingsTest : public MsgBoxFixture
{
protected:
    // The base set-up goes first, because m_root must exist before the folder is made. The real
    // file manager then takes the place of the installed double, so the demo code lists and reads
    // the files that the cases write below m_root.
    void SetUp() override
    {
        MsgBoxFixture::SetUp();
        fs::create_directories(m_root.host("Internal Memory"));
        FSMgrIC::install(FSMgrC::getInstance());
        m_quill = std::make_unique<QuillC>();
        QuillIC::install(m_quill.get());
        ASSERT_EQ(devSetStatus(173, 0), 0);
        keySeqStopRecording();
    }
    // Undoes SetUp in an order that matters: the demo holder goes while the quill and the real
    // file manager are still installed, and the double is put back before the base class tears
    // down. Keep new clean-up that needs files above the FSMgrIC line.
    void TearDown() override
    {
        deleteDemoHolder();
        m_quill.reset();
        QuillIC::install(nullptr);
        SettingsCacheC::destroyInstance();
        // The tools dialog keeps state outside its objects. Without this reset, a case would open
        // the menu as the case before it had left it.
        MnuToolsDlgC::resetSavedState();
        keySeqStopRecording();
        keySeqCancelPlayback();
        FSMgrIC::install(&m_doubles.fs);
        MsgBoxFixture::TearDown();
    }
    short status(unsigned short id)
    {
        // The result of the read is ignored. Starting at -1 means that a read which leaves the
        // value alone shows up as -1 and not as a plausible 0.
        short value = -1;
        devGetStatus(id, value);
        return value;
    }
    // The tools menu over a menu application and its start-up item pressed:
    // the start-up settings in its place.
    MnuSeqDlgC* openStartupSettings()
    {
        auto* menu = new MenuApplC();
        if (m_quill->startApplication(menu) != 0)
            return nullptr;
        m_tools = new MenuToolsApplC();
        if (m_quill->startApplication(m_tools) != 0)
            return nullptr;
        // Both lookups need the tools application running: the dialog is its top one and the item
        // is found by id in the registry. A null result from this helper covers any failed step,
        // so callers assert on it before they go on.
        auto* dialog = dynamic_cast<MnuToolsDlgC*>(m_tools->getTopDialog());
        auto* item = dynamic_cast<ButtonAdgC*>(RegistryC::getInstance()->findAdget(MnuToolsDlgC::STARTUP_ITEM));
        if (dialog == nullptr || item == nullptr)
            return nullptr;
        // A user command aimed at the button stands for the press. filterCommand takes the pointer
        // by reference and may put another command in its place, which is why the same variable is
        // read again as a DlgCmdC afterwards.
        CommandC* command = new UserCmdC(CMD_KIND_USER, 0);
        command->setTarget(item);
        dialog->filterCommand(command);
        auto* replace = DlgCmdC::fromCommand(command);
        auto* settings = replace != nullptr ? dynamic_cast<MnuSeqDlgC*>(replace->getDialog()) : nullptr;
        // The dialog pointer is taken out before the command is deleted, and the dialog outlives
        // the command. It is then handed to the tools application.
        delete command;
        // replaceTopDialog gives back the dialog it displaced, which is deleted here. The local
        // variable dialog points to that object, so it must not be used after this step.
        if (settings != nullptr)
            delete m_tools->replaceTopDialog(settings);
        return settings;
    }
    // A softkey of the start-up settings as the bar gives it.
    CommandC* softkey(MnuSeqDlgC& dialog, std::int16_t id)
    {
        // The softkey id travels as the value of the user command and the dialog itself is the
        // target. The caller owns the result, which may be a different object from the one made
        // here, as filterCommand can exchange it.
        CommandC* command = new UserCmdC(CMD_KIND_USER, static_cast<std::uint16_t>(id));
        command->setTarget(&dialog);
        dialog.filterCommand(command);
        return command;
    }
    void pick(MnuSeqDlgC& dialog, SelectionListAdgC& field, std::uint16_t index)
    {
        // Selecting alone does not tell the dialog anything. The command with the field's id that
        // follows lets the dialog react, for instance by opening the interval field once the demo
        // is on.
        field.select(index);
        CommandC* command = new UserCmdC(CMD_KIND_USER, static_cast<std::uint16_t>(field.getId()));
        dialog.filterCommand(command);
        delete command;
    }
    int pages(MnuSeqDlgC& dialog)
    {
        // A missing or different widget counts as 0 pages, which fails the expectations of 1 or 2
        // without a crash.
        auto* widget = dynamic_cast<DialogWdgC*>(dialog.getWidget());
        return widget != nullptr ? widget->countPages() : 0;
    }
    std::unique_ptr<QuillC> m_quill;
    // Written by openStartupSettings and used only there. The fixture never deletes it, and
    // resetting the quill leaves the old value standing until the helper runs again.
    MenuToolsApplC* m_tools = nullptr;
};

std::vector<LanguageDescT> startupLanguages(int n)
{
    // Entry i has id i and a name and path ending in i, so an index in the expectations can be
    // read straight from a row text: index 11 is "Language 11".
    std::vector<LanguageDescT> list(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
    {
        const std::string name = "Language " + std::to_string(i);
        list[std::size_t(i)].setName(name.c_str());
        list[std::size_t(i)].setPath(("\\Internal Memory\\System\\" + name + ".lay").c_str());
        list[std::size_t(i)].id = static_cast<std::int16_t>(i);
    }
    return list;
}

// Makes a key event with the filler 0xFFFF as its character, so the code alone tells the keys
// apart. The caller deletes the event.
KeyEvtC* startupKey(std::int32_t code)
{
    return new KeyEvtC(code, char16_t(0xFFFF));
}

TEST_F(StartupSettingsTest, TheLanguageListPagesFiveAtATimeAndKeepsTheCursorRow)
{
    // With five rows, twelve languages make three pages: 0 to 4, 5 to 9, and a last page that is
    // filled up backwards to 7 to 11. Index 11 therefore stands in row 4 and not in row 1.
    LanguageSelectDlgC dialog;
    const std::vector<LanguageDescT> twelve = startupLanguages(12);
    dialog.setLanguages(twelve, twelve[11]);
    EXPECT_EQ(dialog.getCurrentIndex(), 11);
    EXPECT_EQ(dialog.getCursorRow(), 4);
    dialog.fillRows();
    dialog.showPosition();
    EXPECT_EQ(narrow(dialog.getPageText()), "3/3");
    EXPECT_NE(narrow(dialog.getRowText(4)).find("Language 11"), std::string::npos);

    // What is expected after one key. The steps share one dialog and build on each other, so a
    // step put in the middle changes the meaning of those behind it.
    struct StepT
    {
        std::int32_t key;
        std::int16_t current;
        std::int16_t row;
        const char* page;
    };
    // Page key on the last page: the first page, the cursor row kept; then
    // five on; a step that would reach into the last page shows the last
    // five; down at the end stays.
    for (const StepT& s : {StepT{KEY_63, 4, 4, "1/3"}, StepT{KEY_63, 9, 4, "2/3"}, StepT{KEY_63, 11, 4, "3/3"},
                           StepT{KEY_63, 4, 4, "1/3"}, StepT{KEY_UP, 3, 3, "1/3"}, StepT{KEY_63, 8, 3, "2/3"},
                           StepT{KEY_63, 10, 3, "3/3"}, StepT{KEY_DOWN, 11, 4, "3/3"}, StepT{KEY_DOWN, 11, 4, "3/3"},
                           StepT{KEY_UP, 10, 3, "3/3"}})
    {
        // Traced from index 3, row 3: the page key moves the top from 0 to 5 and the index to 8.
        // The next top would be 10, past the last possible top 7, so the rows show 7 to 11 and row
        // 3 now means index 10.
        KeyEvtC* event = startupKey(s.key);
        CommandC* command = nullptr;
        dialog.onKey(event, command);
        delete event;
        ASSERT_NE(command, nullptr);
        // A key the list has dealt with still comes back as a command without an effect, even when
        // the cursor could not move, as with the second step down at index 11.
        EXPECT_EQ(command->getKind(), CMD_KIND_NOP);
        delete command;
        EXPECT_EQ(dialog.getCurrentIndex(), s.current) << s.key;
        EXPECT_EQ(dialog.getCursorRow(), s.row) << s.key;
        EXPECT_EQ(narrow(dialog.getPageText()), s.page) << s.key;
    }

    // Ten pages or more: the page alone.
    const std::vector<LanguageDescT> many = startupLanguages(52);
    // 52 languages need eleven pages of five. A text such as 1/11 gives way to the page number
    // alone, padded on the left to three characters.
    dialog.setLanguages(many, many[0]);
    dialog.showPosition();
    EXPECT_EQ(narrow(dialog.getPageText()), "  1");
}

TEST_F(StartupSettingsTest, AGoneLanguageSelectsTheLastAndEscapeKeepsTheLanguage)
{
    LanguageSelectDlgC dialog;
    const std::vector<LanguageDescT> three = startupLanguages(3);
    LanguageDescT gone;
    gone.setPath("\\Internal Memory\\System\\Gone.lay");
    // The path of the wanted language is not in the list, so the cursor falls back to the last
    // entry, index 2. The list is shorter than a page, so row and index are the same.
    dialog.setLanguages(three, gone);
    EXPECT_EQ(dialog.getCurrentIndex(), 2);
    EXPECT_EQ(dialog.getCursorRow(), 2);
    dialog.fillRows();
    EXPECT_EQ(narrow(dialog.getRowText(3)), " ") << "rows past the list stay blank";

    // ESC: the closing command, nothing applied.
    KeyEvtC* event = startupKey(KEY_ESC);
    // onKey fills this pointer. It starts as null so that an unanswered key would fail the
    // assertion below and not read a stray pointer.
    CommandC* command = nullptr;
    dialog.onKey(event, command);
    delete event;
    auto* close = dynamic_cast<UserDlgCmdC*>(command);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->getDialogValue(), LanguageSelectDlgC::CLOSE_VALUE);
    EXPECT_EQ(close->getTarget(), &dialog);
    delete command;
    // The cursor stands on the last language, yet the selection is still the one handed in. Moving
    // the cursor or falling back does not count as a choice.
    EXPECT_STREQ(dialog.getSelected().path, gone.path);
}

TEST_F(StartupSettingsTest, WithoutADemoFolderTheSettingsHaveOnePageAndTheDemoFieldsFollowTheSwitch)
{
    // The demo switch is set before the dialog is opened, because the first state of the fields
    // comes from the status.
    ASSERT_EQ(devSetStatus(346, 0), 0);
    MnuSeqDlgC* dialog = openStartupSettings();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(pages(*dialog), 1);
    // Edit state 1 goes with the demo switched off and 0 with the demo switched on. The softkey
    // for the demo carries the same pair of values in its entry.
    EXPECT_EQ(dialog->getIntervalField().getEditState(), 1);
    ASSERT_NE(dialog->getSoftkeys().findEntry(MnuSeqDlgC::DEMO_SOFTKEY), nullptr);
    EXPECT_EQ(dialog->getSoftkeys().findEntry(MnuSeqDlgC::DEMO_SOFTKEY)->state, 1);
    pick(*dialog, dialog->getDemoField(), 1);
    EXPECT_TRUE(dialog->isDemoOn());
    EXPECT_EQ(dialog->getIntervalField().getEditState(), 0);
    EXPECT_EQ(dialog->getSoftkeys().findEntry(MnuSeqDlgC::DEMO_SOFTKEY)->state, 0);
    // The first run ends here, and the dialog pointer is not used again until it is assigned anew.
    // The folder is made between the two runs, so that the second dialog is built with it in
    // place.
    m_quill.reset();

    // A demo folder on the internal memory: both pages.
    fs::create_directories(m_root.host("Internal Memory/Demo"));
    m_quill = std::make_unique<QuillC>();
    QuillIC::install(m_quill.get());
    dialog = openStartupSettings();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(pages(*dialog), 2);
}

TEST_F(StartupSettingsTest, ConfirmStoresTheChoicesAndBackStoresNothing)
{
    // Known starting values, so that the checks after the back softkey can tell untouched from
    // rewritten.
    ASSERT_EQ(devSetStatus(226, 0), 0);
    ASSERT_EQ(devSetStatus(346, 0), 0);
    ASSERT_EQ(devSetStatus(347, 3), 0);
    MnuSeqDlgC* dialog = openStartupSettings();
    ASSERT_NE(dialog, nullptr);
    // The stored 3 is not one of the offered intervals, and the field shows the entry at index 1,
    // which stands for 5 seconds. Opening the dialog does not write this back: status 347 is still
    // 3 after the back softkey.
    EXPECT_EQ(dialog->getIntervalField().getSelection(), 1) << "3 s shows as 5 s";
    EXPECT_EQ(dialog->getInterval(), 5);

    // Back after changes: statuses 226, 346 and 347 as they were.
    pick(*dialog, dialog->getSequenceField(), 1);
    pick(*dialog, dialog->getDemoField(), 1);
    pick(*dialog, dialog->getIntervalField(), 2);
    CommandC* command = softkey(*dialog, MnuSeqDlgC::BACK_SOFTKEY);
    auto* replace = DlgCmdC::fromCommand(command);
    ASSERT_NE(replace, nullptr);
    ASSERT_NE(replace->getDialog(), nullptr);
    EXPECT_EQ(replace->getDialog()->getId(), MnuToolsDlgC::DIALOG_ID);
    // The tools dialog carried by the command is never put on screen in this case, so the test
    // deletes it. That has to happen before the command goes, since the dialog is reached through
    // it.
    delete replace->getDialog();
    delete command;
    EXPECT_EQ(status(226), 0);
    EXPECT_EQ(status(346), 0);
    EXPECT_EQ(status(347), 3);

    // Confirm: the request bit, the demo and the interval shown.
    pick(*dialog, dialog->getIntervalField(), 1);
    // The settings dialog was not really left, so its sequence and demo fields still hold the
    // picks from before the back softkey. Only the interval was picked again, and confirm stores
    // the three together.
    command = softkey(*dialog, MnuSeqDlgC::CONFIRM_SOFTKEY);
    replace = DlgCmdC::fromCommand(command);
    ASSERT_NE(replace, nullptr);
    delete replace->getDialog();
    delete command;
    // Only the low four bits of status 226 are compared; what the upper bits hold is left open.
    EXPECT_EQ(status(226) & 0xF, 1);
    EXPECT_EQ(status(346), 1);
    EXPECT_EQ(status(347), 5);

    // The softkey without an action, and ESC back to the tools menu.
    command = softkey(*dialog, MnuSeqDlgC::NOTHING_SOFTKEY);
    EXPECT_EQ(command->getKind(), CMD_KIND_NOP);
    delete command;
}

TEST_F(StartupSettingsTest, RecordAndPlayReturnToTheMainLevel)
{
    const std::uint16_t keys[] = {60, 51};
    // A sequence of two keys has to be stored first. Otherwise the count of 0 after recording
    // begins would prove nothing.
    ASSERT_TRUE(keySeqStoreText(404, keys, 2));
    MnuSeqDlgC* dialog = openStartupSettings();
    ASSERT_NE(dialog, nullptr);
    // Record, answered with OK: the stored sequence emptied, recording on.
    pushKey(KEY_SOFT4);
    // The answer key was queued before this call, because the message box opens and is answered
    // inside it. Pushing the key afterwards would come too late.
    CommandC* command = softkey(*dialog, MnuSeqDlgC::RECORD_SOFTKEY);
    auto* main = dynamic_cast<ApplCmdC*>(command);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->getOperation(), 4);
    delete command;
    EXPECT_TRUE(keySeqIsRecording());
    EXPECT_EQ(keySeqGetCount(), 0);
    // Recording is switched off again so that the next check, not recording after a refusal,
    // starts from the off state.
    keySeqStopRecording();
    // Record refused (ESC): nothing changes.
    pushKey(KEY_ESC);
    command = softkey(*dialog, MnuSeqDlgC::RECORD_SOFTKEY);
    EXPECT_EQ(command->getKind(), CMD_KIND_NOP);
    delete command;
    EXPECT_FALSE(keySeqIsRecording());

    // Play now: whatever the box answers, the main level, requested and armed.
    ASSERT_TRUE(keySeqStoreText(404, keys, 2));
    pushKey(KEY_ESC);
    // Recording emptied the sequence, so it was stored again for this part. ESC answers the box
    // here, and the playback is requested all the same.
    command = softkey(*dialog, MnuSeqDlgC::PLAY_SOFTKEY);
    main = dynamic_cast<ApplCmdC*>(command);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->getOperation(), 4);
    delete command;
    EXPECT_TRUE(keySeqIsPlaybackRequested());
    EXPECT_TRUE(keySeqIsPlaybackArmed());
    EXPECT_TRUE(keySeqIsPlaybackHeld()) << "until the main menu's pass hands over";
    EXPECT_EQ(keySeqGetCount(), 2);
    // Releases the hold and disarms the playback, because both are kept outside the dialog and
    // would reach into whatever runs next.
    keySeqHoldPlayback(false);
    keySeqDisarmPlayback();
}

TEST_F(StartupSettingsTest, DemoTextsAreBoundedPerLineAndInAll)
{
    struct CaseT
    {
        std::string file;
        std::string text;
    };
    // Forty characters exceed the limit of 32 for a line, so eight are dropped and the line feed
    // is kept. The other cases show that carriage returns and zero bytes vanish, empty lines stay,
    // and a last line without a line feed gets one.
    const std::string forty(40, 'x');
    const std::string cases500(500, 'y');
    for (const CaseT& c : {CaseT{forty + "\n", std::string(32, 'x') + "\n"},
                           CaseT{"a\r\nb\n\nc", "a\nb\n\nc\n"},
                           CaseT{std::string("n\0ul\n", 5), "nul\n"},
                           CaseT{"", ""}})
    {
        // The length is passed beside the pointer, so a zero byte inside the text does not end it.
        // The case with such a byte is built with an explicit length of 5 for the same reason.
        const std::string got = parseDemoText(reinterpret_cast<const std::uint8_t*>(c.file.data()), c.file.size());
        EXPECT_EQ(got, c.text) << c.file;
    }
    // 500 characters without line feeds: lines of 255, 32 each kept.
    EXPECT_EQ(parseDemoText(reinterpret_cast<const std::uint8_t*>(cases500.data()), cases500.size()),
              std::string(32, 'y') + "\n" + std::string(32, 'y') + "\n");
    // 500 characters of short lines: the first 400.
    std::string lines;
    // A hundred lines of five bytes make 500 bytes. The limit falls just behind the 80th line, so
    // this case does not cut a line in two.
    for (int i = 0; i < 100; ++i)
        lines += "abcd\n";
    const std::string got = parseDemoText(reinterpret_cast<const std::uint8_t*>(lines.data()), lines.size());
    EXPECT_EQ(got.size(), DEMO_TEXT_MAX);
    EXPECT_EQ(got, lines.substr(0, DEMO_TEXT_MAX));

    startupWriteText(m_root.host("Internal Memory/Demo/long.txt"), lines);
    // The file reader keeps the same total limit as the parser, and a file that is missing gives
    // an empty text and not an error.
    EXPECT_EQ(readDemoText(u"\\Internal Memory\\Demo\\long.txt").size(), DEMO_TEXT_MAX);
    EXPECT_EQ(readDemoText(u"\\Internal Memory\\Demo\\missing.txt"), "");

    // Kind 1 is a picture, 2 a text and 0 an entry to pass over. Letter case does not matter, but
    // the extension must match as a whole: both bmpx and bm are refused.
    for (auto [name, kind] : {std::pair{u"A.BMP", 1}, std::pair{u"b.Txt", 2}, std::pair{u"c.bmpx", 0},
                              std::pair{u"noext", 0}, std::pair{u"d.bm", 0}})
        EXPECT_EQ(demoEntryKind(name), kind);
}

TEST_F(StartupSettingsTest, OnlyScreenSizedPicturesOfTheDisplaysDepthAreDrawn)
{
    struct CaseT
    {
        std::int32_t w;
        std::int32_t h;
        std::uint16_t bits;
        bool colour;
        bool loads;
    };
    // A colour display takes 8 bits and a monochrome one takes 1 bit, and the wrong pairing is
    // refused both ways. The size must be exact, so 321 columns fail, while a negative height, the
    // BMP form for rows stored from the top, still counts as 240 rows.
    for (const CaseT& c : {CaseT{320, 240, 8, true, true}, CaseT{320, 240, 1, false, true},
                           CaseT{320, 240, 1, true, false}, CaseT{320, 240, 8, false, false},
                           CaseT{320, 240, 16, true, false}, CaseT{321, 240, 8, true, false},
                           CaseT{320, -240, 8, true, true}, CaseT{16, 16, 8, true, false}})
    {
        const std::vector<std::uint8_t> bytes = startupBmp(c.w, c.h, c.bits);
        BitmapC bitmap;
        EXPECT_EQ(loadDemoPictureBytes(bytes.data(), bytes.size(), c.colour, bitmap), c.loads)
            << c.w << "x" << c.h << " " << c.bits << " colour " << c.colour;
    }
    std::vector<std::uint8_t> cut = startupBmp(320, 240, 8);
    // One byte off the end is enough: the header still promises the full picture, so this checks
    // the length of the data and not the header fields.
    cut.resize(cut.size() - 1);
    BitmapC bitmap;
    EXPECT_FALSE(loadDemoPictureBytes(cut.data(), cut.size(), true, bitmap)) << "a short file";
}

TEST_F(StartupSettingsTest, TheDemoDropsUndrawablePicturesAndShowsTheRestEveryPeriod)
{
    // Status 347 at 0: five seconds.
    ASSERT_EQ(devSetStatus(347, 0), 0);
    // Four entries go into the folder and two are listed. The directory is left out in spite of
    // its .bmp name, and so is the .doc file.
    startupWrite(m_root.host("Internal Memory/Demo/a16.bmp"), startupBmp(320, 240, 16));
    startupWriteText(m_root.host("Internal Memory/Demo/b.txt"), "Hello\nDemo\n");
    fs::create_directories(m_root.host("Internal Memory/Demo/folder.bmp"));
    startupWriteText(m_root.host("Internal Memory/Demo/c.doc"), "not shown");
    MnuDemoDlgC box(MnuDemoDlgC::MODE_DEMO);
    ASSERT_EQ(box.getPictures().size(), 2u);
    EXPECT_EQ(box.getPeriod(), 5000);
    // Building the box lists by name only; the pictures are loaded from here on. The 16-bit file
    // suits neither kind of display, so it leaves the list and the text becomes the first slide.
    box.activate();
    EXPECT_TRUE(box.isShowRunning());
    ASSERT_EQ(box.getPictures().size(), 1u) << "the 16-bit picture is dropped";
    EXPECT_EQ(box.getPictures()[0], u"\\Internal Memory\\Demo\\b.txt");
    for (int period = 0; period < 3; ++period)
    {
        // The event carries the id of the box's own slide timer. With a single slide left, the
        // next slide is the same one again, so three periods must neither shorten the list nor end
        // the show.
        TimerEvtC timer(box.getSlideTimer().getId());
        CommandC* command = nullptr;
        box.onTimer(&timer, command);
        EXPECT_EQ(command, nullptr);
        EXPECT_EQ(box.getPictures().size(), 1u);
    }
    // Any key ends the show with answer 1.
    KeyEvtC* key = startupKey(KEY_UP);
    CommandC* command = nullptr;
    box.onKey(key, command);
    delete key;
    EXPECT_NE(command, nullptr);
    delete command;
    EXPECT_EQ(box.getAnswer(), 1);
    box.deactivate();
    EXPECT_FALSE(box.isShowRunning());

    // Status 347 at 2: two seconds; an upper-case extension is shown too.
    ASSERT_EQ(devSetStatus(347, 2), 0);
    fs::remove_all(m_root.host("Internal Memory/Demo"));
    // The depth is chosen to suit the display in use, as the picture would otherwise be dropped
    // and the count below would be 0.
    startupWrite(m_root.host("Internal Memory/Demo/A.BMP"), startupBmp(320, 240, uiHasColourDisplay() ? 8 : 1));
    MnuDemoDlgC upper(MnuDemoDlgC::MODE_DEMO);
    EXPECT_EQ(upper.getPeriod(), 2000);
    upper.activate();
    EXPECT_EQ(upper.getPictures().size(), 1u);
    upper.deactivate();
}

TEST_F(StartupSettingsTest, TheDemoRunsFromTheStickAndEndsWhenItIsRemoved)
{
    // No demo folder is made on the internal memory in this case, so the one on the stick is what
    // the box finds.
    startupWriteText(m_root.host("Hard Disk/Demo/z.txt"), "Stick\n");
    MnuDemoDlgC box(MnuDemoDlgC::MODE_DEMO);
    ASSERT_EQ(box.getPictures().size(), 1u);
    EXPECT_TRUE(box.isFromRemovable());
    box.activate();
    EXPECT_EQ(box.getPictures().size(), 1u);
    box.deactivate();
    // The folder is taken away between two runs of the same box. The second activate finds its one
    // slide gone, empties the list and answers 1, the same answer a key gives.
    fs::remove_all(m_root.host("Hard Disk"));
    box.activate();
    EXPECT_TRUE(box.getPictures().empty());
    EXPECT_EQ(box.getAnswer(), 1);
    box.deactivate();

    // Nothing at all: the holder runs nothing.
    EXPECT_FALSE(startDemo(MnuDemoDlgC::MODE_DEMO, true));
    EXPECT_FALSE(isDemoRunning());
}

TEST_F(StartupSettingsTest, TheScreenSaverShowsTheScreenImagesOfTheDisplay)
{
    // The display's twin only; other pictures of the folder are not slides.
    const bool colour = uiHasColourDisplay();
    // The same image exists twice, in 8 bits under the plain name and in 1 bit with the ending
    // _bw. The third file is a valid picture of the right size, so only its name can keep it out
    // of the list.
    startupWrite(m_root.host("Application Data/Field_ScrImage.bmp"), startupBmp(320, 240, 8));
    startupWrite(m_root.host("Application Data/Field_ScrImage_bw.bmp"), startupBmp(320, 240, 1));
    startupWrite(m_root.host("Application Data/IconOther.bmp"), startupBmp(320, 240, 8));
    MnuDemoDlgC box(MnuDemoDlgC::MODE_SCREEN_IMAGES);
    ASSERT_EQ(box.getPictures().size(), 1u);
    EXPECT_EQ(box.getPictures()[0],
              colour ? u"\\Application Data\\Field_ScrImage.bmp" : u"\\Application Data\\Field_ScrImage_bw.bmp");
    EXPECT_EQ(box.getPeriod(), MnuDemoDlgC::DEFAULT_PERIOD_MS) << "the interval is the demo's only";
    box.activate();
    EXPECT_EQ(box.getPictures().size(), 1u) << "drawn";
    box.deactivate();

    // The holder keeps the box of a mode and builds a new one for another.
    clearDemoMode();
    // Queued before startDemo, which runs the box until a key ends it and returns afterwards.
    // Without a waiting key the call would have nothing to end it.
    pushKey(KEY_ESC);
    EXPECT_TRUE(startDemo(MnuDemoDlgC::MODE_SCREEN_IMAGES, false));
    MnuDemoDlgC* first = getDemoBox();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getMode(), MnuDemoDlgC::MODE_SCREEN_IMAGES);
    EXPECT_FALSE(isDemoRunning());
    pushKey(KEY_ESC);
    EXPECT_TRUE(startDemo(MnuDemoDlgC::MODE_SCREEN_IMAGES, false));
    // The same address means that the box was reused for the same mode. After the next call, which
    // asks for another mode, the pointer first must not be used any more.
    EXPECT_EQ(getDemoBox(), first);
    EXPECT_FALSE(startDemo(MnuDemoDlgC::MODE_DEMO, false)) << "no demo folder";
    EXPECT_EQ(getDemoBox()->getMode(), MnuDemoDlgC::MODE_DEMO);
}

TEST_F(StartupSettingsTest, TheStartUpDemoRunsOnceAndAKeyEndsIt)
{
    ASSERT_EQ(devSetStatus(346, 1), 0);
    startupWrite(m_root.host("Internal Memory/Demo/a.bmp"), startupBmp(320, 240, uiHasColourDisplay() ? 8 : 1));
    // The steps before the demo are done; the boxes after it take ESC.
    StartupProgressT& flags = SettingsCacheC::instance()->getStartupProgress();
    flags.pinDone = flags.clockDone = flags.shutdownDone = 1;
    // The order of the queue matters: the first key ends the demo, and the three ESC keys behind
    // it are left for the boxes that follow.
    pushKey(KEY_UP);
    for (int i = 0; i < 3; ++i)
        pushKey(KEY_ESC);
    auto* menu = new MenuApplC();
    // The demo runs inside this call, so its answer and the done flag can be read as soon as it
    // returns.
    ASSERT_EQ(m_quill->startApplication(menu), 0);
    ASSERT_NE(getDemoBox(), nullptr);
    EXPECT_EQ(getDemoBox()->getAnswer(), 1) << "the key ended the show";
    EXPECT_EQ(SettingsCacheC::instance()->getStartupProgress().demoDone, 1);
    EXPECT_FALSE(isDemoRunning());
    EXPECT_EQ(status(346), 1) << "the setting stays";
}
} // namespace
