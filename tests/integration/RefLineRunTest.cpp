// The real instrument, headless: Programs, page 2, the reference line (below
// the tie distance) and the reference arc (beside it). Each opens its set-up
// panel, titled with the program's name. The line's start leads to its first
// base point, whose escape returns to the panel; the arc's first step is not
// built in yet: the "not available" box (closing by itself), and the panel
// stays. Escape there ends the program, back to the programs menu on the
// same icon.
#include <gtest/gtest.h>

#include <string>

#include "StarterRunFixture.h"

namespace
{
constexpr int RLIRUN_PROGRAMS = 2500;
constexpr int RLIRUN_SETUP = 2400;
constexpr int RLIRUN_NOT_AVAILABLE = 6755;
constexpr int RLIRUN_BASE_POINT_1 = 5500;

class RefLineRun : public starterframes::StarterRunC
{
protected:
    // The set-up started, the box of the step not built in shot at once,
    // then the panel again; escape ends the program.
    std::string startAndLeave(const std::string& name) const
    {
        return key("enter", RLIRUN_SETUP) + shot(name + "-2400.png") + "key f4\nwaitdialog " +
               std::to_string(RLIRUN_NOT_AVAILABLE) + "\n" + shotNow(name + "-box.png") + "waitdialog " +
               std::to_string(RLIRUN_SETUP) + "\n" + key("esc", RLIRUN_PROGRAMS) +
               shot(name + "-programs.png");
    }
};

TEST_F(RefLineRun, TheLineAndTheArcStartFromTheProgramsMenuAndEndOnEscape)
{
    std::string script = std::string(starterframes::PASS_LEVEL) + key("enter", RLIRUN_PROGRAMS) +
                         key("?", RLIRUN_PROGRAMS) + key("down", RLIRUN_PROGRAMS) + shot("on-line.png");
    script += key("enter", RLIRUN_SETUP) + shot("line-2400.png") + key("f4", RLIRUN_BASE_POINT_1) +
              key("esc", RLIRUN_SETUP) + key("esc", RLIRUN_PROGRAMS) + shot("line-programs.png");
    script += key("right", RLIRUN_PROGRAMS) + shot("on-arc.png") + startAndLeave("arc") + "quit\n";
    run(script);
    expectGolden("line-2400.png", "w159_refline_2400");
    expectGolden("arc-2400.png", "w159_refarc_2400");
    expectGolden("arc-box.png", "w159_refarc_not_available");
    EXPECT_FALSE(same("line-2400.png", "arc-2400.png")) << "each panel carries its program's title";
    // The menu again on the program's icon.
    for (const char* name : {"line", "arc"})
        expectSame(std::string(name) + "-programs.png", std::string("on-") + name + ".png");
}
} // namespace
