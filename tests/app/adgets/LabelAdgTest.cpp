// The numbered-line adget keeps a caption of its own for the widget; the
// title-string adget shows whatever its title holds when asked.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/adgets/AutoNumTextAdgC.h"
#include "app/adgets/TitleStringAdgC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/UiServices.h"

namespace
{
// Returns the whole file as raw bytes. A file that can't be opened gives an empty vector, the same
// as an empty file, so the caller has to check for emptiness.
std::vector<std::uint8_t> readLanguageFile(const std::string& path)
{
    std::vector<std::uint8_t> bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb"))
    {
        std::uint8_t buffer[4096];
        std::size_t n = 0;
        // Only the n bytes just read are appended, as the last block is usually short: 10000 bytes
        // arrive as 4096, 4096 and 1808, then a count of 0 ends the loop.
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            bytes.insert(bytes.end(), buffer, buffer + n);
        std::fclose(f);
    }
    return bytes;
}

FixStringT narrow(const char* text)
{
    FixStringT s;
    s.assignNarrow(text);
    return s;
}

class LabelAdgTest : public ::testing::Test
{
protected:
    // Runs even when an ASSERT leaves the test body early, so UI singletons don't carry over into
    // the next test.
    void TearDown() override { shutdownUiSingletons(); }
};
} // namespace

TEST_F(LabelAdgTest, NumberedLineCaptionIsSetByTextOrTextId)
{
    std::vector<std::uint8_t> language = readLanguageFile(std::string(ORLA_RESOURCE_DIR) + "/Internal Memory/System/Korvex_English.lay");
    // Stops here if the file is missing, since the text id checks below need its strings.
    ASSERT_FALSE(language.empty());
    loadUiResources(language.data(), std::uint32_t(language.size()));

    NopCmdC prototype(5);
    AutoNumTextAdgC line(2, &prototype);
    EXPECT_EQ(line.getKind(), 51);
    EXPECT_EQ(line.getCommandPrototype(), &prototype);
    EXPECT_TRUE(line.getText().isEmpty());
    // The widget draws the caption: the adget has no display text.
    EXPECT_EQ(line.getDisplayText(), nullptr);
    EXPECT_TRUE(line.isValueValid());
    EXPECT_TRUE(line.isUsable());

    const FixStringT survey = narrow("Survey");
    line.setText(&survey);
    // A null text is expected to leave the caption alone, not clear it.
    line.setText(nullptr);
    EXPECT_TRUE(line.getText().equals(survey));
    EXPECT_TRUE(line.setTextId(1001)); // "Cancel"
    EXPECT_TRUE(line.getText().equals(narrow("Cancel")));
    // An id that can't be set reports false and must keep the previous caption.
    EXPECT_FALSE(line.setTextId(31999));
    EXPECT_TRUE(line.getText().equals(narrow("Cancel")));
}

TEST_F(LabelAdgTest, TitleStringShowsItsTitleAsItIsNow)
{
    FixStringT title = narrow("Job A");
    TitleStringAdgC adget(2, &title);
    EXPECT_EQ(adget.getKind(), 59);
    EXPECT_TRUE(adget.isUsable());
    ASSERT_NE(adget.getDisplayText(), nullptr);
    EXPECT_TRUE(adget.getDisplayText()->equals(title));
    // Changes the title after the adget was built; a copy taken in the constructor would still
    // show "Job A".
    title.assignNarrow("Job B: P1001");
    EXPECT_TRUE(adget.getDisplayText()->equals(narrow("Job B: P1001")));

    // With no title the adget is unusable, yet its display text must be an empty string, not null.
    TitleStringAdgC none(2, nullptr);
    EXPECT_FALSE(none.isUsable());
    ASSERT_NE(none.getDisplayText(), nullptr);
    EXPECT_TRUE(none.getDisplayText()->isEmpty());
}
