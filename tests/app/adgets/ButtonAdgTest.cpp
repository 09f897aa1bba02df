// The push button adget: Enter answers a fresh copy of its command targeted
// at the button, a deeper answer is kept, other keys and events answer
// nothing; caption, number and picture replace the layout's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/adgets/ButtonAdgC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/TouchEvtC.h"
#include "app/framework/UiServices.h"
#include "app/graphics/BitmapRefC.h"

namespace
{
const std::int32_t KEY_ESCAPE = 14;
const std::int32_t KEY_DIGIT_1 = 2;
const std::uint16_t COMMAND_VALUE = 7;

std::vector<std::uint8_t> readFile(const std::string& path)
{
    std::vector<std::uint8_t> bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb"))
    {
        std::uint8_t buffer[4096];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            bytes.insert(bytes.end(), buffer, buffer + n);
        std::fclose(f);
    }
    return bytes;
}

// A deeper handler (as an input method would be) that answers every event.
class AnsweringC : public EventHandlerC
{
public:
    void handleEvent(EventC*, CommandC*& command) override { command = new NopCmdC(99); }
};

class ButtonAdgTest : public ::testing::Test
{
protected:
    void TearDown() override { shutdownUiSingletons(); }

    // The answer of the button to the event; the caller deletes it.
    static CommandC* answer(ButtonAdgC& button, EventC&& event)
    {
        CommandC* command = nullptr;
        button.handleEvent(&event, command);
        return command;
    }
};
} // namespace

TEST_F(ButtonAdgTest, KeysAnswerByKeyAndCommand)
{
    struct CaseT
    {
        std::int32_t key;
        bool withCommand;
        bool answers;
    };
    const CaseT cases[] = {
        {KEY_ENTER, true, true},     {KEY_ENTER, false, false}, {KEY_ESCAPE, true, false},
        {KEY_DIGIT_1, true, false},
    };
    NopCmdC prototype(COMMAND_VALUE);
    for (const CaseT& c : cases)
    {
        ButtonAdgC button(2, c.withCommand ? &prototype : nullptr);
        CommandC* command = answer(button, KeyEvtC(c.key, char16_t(0xFFFF)));
        ASSERT_EQ(command != nullptr, c.answers) << c.key << " " << c.withCommand;
        if (command != nullptr)
        {
            EXPECT_NE(command, &prototype);
            EXPECT_EQ(command->getKind(), CMD_KIND_NOP);
            EXPECT_EQ(command->getValue(), COMMAND_VALUE);
            EXPECT_EQ(command->getTarget(), &button);
        }
        delete command;
    }
}

TEST_F(ButtonAdgTest, EachEnterGivesANewCopyAndADeeperAnswerIsKept)
{
    NopCmdC prototype(COMMAND_VALUE);
    ButtonAdgC button(2, &prototype);
    CommandC* first = answer(button, KeyEvtC(KEY_ENTER, char16_t(0xFFFF)));
    CommandC* second = answer(button, KeyEvtC(KEY_ENTER, char16_t(0xFFFF)));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    delete first;
    delete second;

    AnsweringC deeper;
    button.setNextHandler(&deeper);
    CommandC* kept = answer(button, KeyEvtC(KEY_ENTER, char16_t(0xFFFF)));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->getValue(), 99);
    // The deeper handler left no target: the button marks itself.
    EXPECT_EQ(kept->getTarget(), &button);
    delete kept;
    button.setNextHandler(nullptr);

    // A tap is no key: the leaf behaviour, no answer without a deeper handler.
    EXPECT_EQ(answer(button, TouchEvtC(PointT(5, 5))), nullptr);
}

TEST_F(ButtonAdgTest, CaptionNumberAndPictureAreTheAdgetsOwn)
{
    std::vector<std::uint8_t> language = readFile(std::string(ORLA_RESOURCE_DIR) + "/Internal Memory/System/Korvex_English.lay");
    ASSERT_FALSE(language.empty());
    loadUiResources(language.data(), std::uint32_t(language.size()));

    ButtonAdgC button(2, nullptr);
    EXPECT_TRUE(button.getCaption().isEmpty());
    EXPECT_EQ(button.getNumber(), ButtonAdgC::NO_NUMBER);
    EXPECT_EQ(button.getBitmap(), nullptr);
    EXPECT_EQ(button.getDisplayText(), nullptr);
    EXPECT_TRUE(button.isValueValid());
    EXPECT_TRUE(button.isUsable());
    EXPECT_EQ(button.getKind(), 10);

    FixStringT caption;
    caption.assignNarrow("Go");
    button.setCaption(&caption);
    button.setCaption(nullptr);
    EXPECT_TRUE(button.getCaption().equals(caption));

    // Text 1000 is "OK"; a missing text leaves the caption as it was.
    EXPECT_TRUE(button.setCaptionTextId(1000));
    caption.assignNarrow("OK");
    EXPECT_TRUE(button.getCaption().equals(caption));
    EXPECT_FALSE(button.setCaptionTextId(31999));
    EXPECT_TRUE(button.getCaption().equals(caption));

    BitmapRefC picture("\\Application Data\\IconPrograms.bmp");
    button.setBitmap(&picture);
    button.setNumber(12);
    EXPECT_EQ(button.getBitmap(), &picture);
    EXPECT_EQ(button.getNumber(), 12);
}
