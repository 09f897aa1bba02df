// The progress bar's model: what the widget reads, and that the adget never
// leaves a widget pointing at it nor deletes a widget a page owns.
#include <gtest/gtest.h>

#include "app/adgets/ProgressBarAdgC.h"
#include "app/graphics/ProgressBarWdgC.h"

TEST(ProgressBarAdgTest, HandsTheWidgetItsFractionAndRunningMode)
{
    float done = 0.25f;
    ProgressBarAdgC bar(LeafAdgC::NO_ID, &done, 0);
    EXPECT_EQ(bar.getKind(), 30);
    EXPECT_EQ(bar.getMaxLength(), 56);
    EXPECT_EQ(bar.getCommandPrototype(), nullptr);
    EXPECT_TRUE(bar.isUsable());
    ASSERT_EQ(bar.getValue(), &done);
    // The caller's number is read, not copied.
    done = 0.75f;
    EXPECT_EQ(*bar.getProgress(), 0.75f);
    EXPECT_EQ(bar.getStyle(), 0);
    ProgressBarAdgC running(LeafAdgC::NO_ID, nullptr, 3);
    EXPECT_EQ(running.getValue(), nullptr);
    EXPECT_EQ(running.getRunningMode(), 3);
    EXPECT_EQ(running.getStyle(), 3);
}

TEST(ProgressBarAdgTest, ABarOwnedByAPageOutlivesItsAdgetUnbound)
{
    ProgressBarWdgC widget;
    {
        ProgressBarAdgC bar(LeafAdgC::NO_ID, nullptr, 0);
        widget.setAdget(&bar);
        widget.setFocus(1); // binds the adget to the widget
        ASSERT_EQ(bar.getWidget(), &widget);
    }
    EXPECT_EQ(widget.getAdget(), nullptr);
    EXPECT_EQ(widget.getNextHandler(), nullptr);
}
