// The real instrument, headless: Programs, page 2, the reference line (below
// the tie distance) and the reference arc (beside it). Each opens its set-up
// panel, titled with the program's name. The line's start leads to its first
// base point, the arc's to its method menu; their escape returns to the
// panel. Escape there ends the program, back to the programs menu on the
// same icon.
#include <gtest/gtest.h>

#include <string>

#include "StarterRunFixture.h"

namespace
{
constexpr int RLIRUN_PROGRAMS = 2500;
constexpr int RLIRUN_SETUP = 2400;
constexpr int RLIRUN_ARC_METHODS = 11600;
constexpr int RLIRUN_BASE_POINT_1 = 5500;

class RefLineRun : public starterframes::StarterRunC
{
protected:
    // The set-up started, the method menu shot,
    // then the panel again; escape ends the program.
    std::string startAndLeave(const std::string& name) const
    {
        return key("enter", RLIRUN_SETUP) + shot(name + "-2400.png") + key("f4", RLIRUN_ARC_METHODS) +
               shot(name + "-11600.png") + key("esc", RLIRUN_SETUP) + key("esc", RLIRUN_PROGRAMS) +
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
    expectGolden("arc-11600.png", "w166_refarc_11600");
    EXPECT_FALSE(same("line-2400.png", "arc-2400.png")) << "each panel carries its program's title";
    // The menu again on the program's icon.
    for (const char* name : {"line", "arc"})
        expectSame(std::string(name) + "-programs.png", std::string("on-") + name + ".png");
}
} // namespace
