// The window's key table and how presses become device events.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "starter/StarterKeyInputC.h"
#include "starter/StarterKeyTableC.h"
#include "starter/StarterScriptC.h"

namespace
{
// Checks the way from a key or a script line to a device event. The key table gives device codes
// for virtual keys and is built before any lookup; the input object takes presses and releases and
// hands events to a callback; the script parser turns text into steps that carry virtual keys.
// Times are passed in as plain milliseconds, so a long hold needs no real waiting. Telescope keys
// stay outside the table and yield turn angles instead.
TEST(StarterKeyTable, EveryVirtualKeyMapsAsTheTableSays)
{
    std::map<int, int> expected;
    for (int i = 0; i <= 9; ++i) {
        // The digit row (48 to 57) and the keypad (96 to 105) share codes 1 to 10, one more than
        // the digit: keypad 5 is key 101 and gives 6.
        expected[48 + i] = 1 + i;
        expected[96 + i] = 1 + i;
    }
    expected[109] = 11;
    expected[110] = 12;
    expected[190] = 12;
    expected[112] = 14;
    expected[113] = 15;
    expected[114] = 16;
    expected[115] = 17;
    expected[117] = 59;
    expected[118] = 56;
    expected[119] = 62;
    expected[120] = 32;
    expected[38] = 51;
    expected[40] = 52;
    expected[37] = 53;
    expected[39] = 54;
    expected[27] = 20;
    expected[13] = 60;
    expected[63] = 63;

    StarterKeyTableC table;
    table.build();
    // The loop below probes only -64 to 255; comparing sizes also catches a surplus row outside
    // that range.
    EXPECT_EQ(table.size(), expected.size());
    // Every row, and no code for any other key (F5, F7, comma, letters...).
    for (int vk = -64; vk < 256; ++vk) {
        auto it = expected.find(vk);
        int want = it == expected.end() ? StarterKeyTableC::NO_KEY : it->second;
        EXPECT_EQ(table.lookup(vk), want) << "virtual key " << vk;
    }
}

// One recorded callback call. The doubles are compared exactly, which works because the tests
// expect small whole numbers.
struct EventT
{
    int kind;
    double a;
    double b;
    bool operator==(const EventT& o) const { return kind == o.kind && a == o.a && b == o.b; }
};

// GoogleTest finds this through the namespace of its argument, so it has to stay beside EventT to
// make failed comparisons readable.
void PrintTo(const EventT& e, std::ostream* os)
{
    *os << "(" << e.kind << ", " << e.a << ", " << e.b << ")";
}

class StarterKeyInput : public ::testing::Test
{
protected:
    std::vector<EventT> events;
    // The callback writes to events, so events is declared first: it is built before input and
    // destroyed after it.
    StarterKeyInputC input{[this](int kind, double a, double b) { events.push_back({kind, a, b}); }};
};

TEST_F(StarterKeyInput, KeysGoAtKeyUpAndTheSystemKeyAtKeyDown)
{
    input.onKeyDown(101, 0); // keypad 5
    EXPECT_TRUE(events.empty()) << "nothing at key-down";
    input.onKeyUp(101, 10);
    // The system key sends its event without a release, with 1 as the last value. F6 gives the
    // same code 59 but 0 there, so that value alone tells the two apart.
    input.onKeyDown(StarterKeyTableC::VK_SYSTEM, 20);
    input.onKeyDown(117, 30); // F6
    input.onKeyUp(117, 40);
    input.onKeyDown(116, 50); // F5: no code, swallowed
    input.onKeyUp(116, 60);
    EXPECT_EQ(events, (std::vector<EventT>{{0, 6, 0}, {0, 59, 1}, {0, 59, 0}}));
}

TEST_F(StarterKeyInput, EnterHeldThreeSecondsIsThePowerOffRequestOnly)
{
    input.onKeyDown(13, 1000);
    // The hold ends at 1000 + 3000 = 4000, so the tick at 3999 must do nothing and the one at 4000
    // must fire. After that the release at 9500 adds no Enter event.
    EXPECT_EQ(input.msToNextTick(1000), 3000);
    input.onTick(3999);
    EXPECT_TRUE(events.empty());
    input.onTick(4000);
    input.onTick(9000); // fires once
    input.onKeyUp(13, 9500);
    EXPECT_EQ(events, (std::vector<EventT>{{7, 0, 0}}));

    // The next short press is an Enter key again.
    events.clear();
    input.onKeyDown(13, 10000);
    // Held for 2999 ms, one short of the limit, so it is still a plain Enter.
    input.onKeyUp(13, 12999);
    EXPECT_EQ(events, (std::vector<EventT>{{0, 60, 0}}));
    // With no Enter held there is no tick to schedule, which -1 reports.
    EXPECT_EQ(input.msToNextTick(13000), -1);
}

TEST_F(StarterKeyInput, AReleaseAfterTheHoldTimeCountsEvenWhenTheTimerWasLate)
{
    input.onKeyDown(13, 0);
    // The release has to compare the times itself: 3500 ms is past the limit although no tick has
    // seen it.
    input.onKeyUp(13, 3500); // no tick served in between
    EXPECT_EQ(events, (std::vector<EventT>{{7, 0, 0}}));
}

TEST(StarterScript, LinesOfTheScript)
{
    struct CaseT
    {
        const char* line;
        StarterScriptC::KindT kind;
        int vk;
    };
    // A single digit means that character's key ('5' is 53), while a longer number is the virtual
    // key code itself. "up" and "down" are arrows when alone but a release or a press when a key
    // name follows, so "up up" releases the up arrow.
    const CaseT cases[] = {
        {"5", StarterScriptC::KEY, '5'},
        {"kp5", StarterScriptC::KEY, 101},
        {"key ENTER", StarterScriptC::KEY, 13},
        {"down enter", StarterScriptC::KEY_DOWN, 13},
        {"up enter", StarterScriptC::KEY_UP, 13},
        {"sys", StarterScriptC::KEY, StarterKeyTableC::VK_SYSTEM},
        {"117", StarterScriptC::KEY, 117},
        {"  # comment", StarterScriptC::NOTHING, 0},
        {"", StarterScriptC::NOTHING, 0},
        {"quit", StarterScriptC::QUIT, 0},
        {"bogus", StarterScriptC::BAD, 0},
        {"5 6", StarterScriptC::BAD, 0},
        {"tap 320 10", StarterScriptC::BAD, 0},
        {"tap 10", StarterScriptC::BAD, 0},
        {"wait -1", StarterScriptC::BAD, 0},
        {"wait 10x", StarterScriptC::BAD, 0},
        {"screenshot", StarterScriptC::BAD, 0},
        {"message 0", StarterScriptC::BAD, 0},
        {"message 38", StarterScriptC::BAD, 0},
        {"message", StarterScriptC::BAD, 0},
        {"language", StarterScriptC::BAD, 0},
        {"language A.lay B.lay", StarterScriptC::BAD, 0},
        // Malformed numbers are refused, never thrown on.
        {"wait -", StarterScriptC::BAD, 0},
        {"wait 9999999999999", StarterScriptC::BAD, 0},
        {"tap - 5", StarterScriptC::BAD, 0},
        {"tap --5 5", StarterScriptC::BAD, 0},
        {"tap -5 99999", StarterScriptC::BAD, 0},
        {"key", StarterScriptC::BAD, 0},
        {"0000", StarterScriptC::BAD, 0},
        // The names a user writes: the arrows alone, F10, minus and '?'.
        {"up", StarterScriptC::KEY, 38},
        {"down", StarterScriptC::KEY, 40},
        {"left", StarterScriptC::KEY, 37},
        {"Right", StarterScriptC::KEY, 39},
        {"up up", StarterScriptC::KEY_UP, 38},
        {"down left", StarterScriptC::KEY_DOWN, 37},
        {"f10", StarterScriptC::KEY, StarterKeyTableC::VK_SYSTEM},
        {"f6", StarterScriptC::KEY, 117},
        {"key minus", StarterScriptC::KEY, 109},
        {"-", StarterScriptC::KEY, 109},
        {"?", StarterScriptC::KEY, 63},
        {"point", StarterScriptC::KEY, 190},
        {"esc", StarterScriptC::KEY, 27},
    };
    for (const auto& c : cases) {
        auto step = StarterScriptC::parseLine(c.line);
        EXPECT_EQ(step.kind, c.kind) << c.line;
        EXPECT_EQ(step.virtualKey, c.vk) << c.line;
        // An error text must be present exactly when the line is bad, and the key stays 0 for
        // steps without one.
        EXPECT_EQ(step.error.empty(), c.kind != StarterScriptC::BAD) << c.line << ": " << step.error;
    }
    auto tap = StarterScriptC::parseLine("tap 319 239");
    // 319 and 239 are the last accepted column and row; 320 is refused in the table above.
    EXPECT_EQ(tap.kind, StarterScriptC::TAP);
    EXPECT_EQ(tap.x, 319);
    EXPECT_EQ(tap.y, 239);
    auto wait = StarterScriptC::parseLine("wait 250");
    EXPECT_EQ(wait.kind, StarterScriptC::WAIT);
    EXPECT_EQ(wait.ms, 250u);
    auto shot = StarterScriptC::parseLine("screenshot /tmp/a b.png");
    EXPECT_EQ(shot.kind, StarterScriptC::BAD) << "one path word";
    auto message = StarterScriptC::parseLine("message 19");
    EXPECT_EQ(message.kind, StarterScriptC::MESSAGE);
    // Steps share their fields between commands: x holds the message code here and a column for a
    // tap, and path holds the language file below.
    EXPECT_EQ(message.x, 19);
    auto language = StarterScriptC::parseLine("language Deutsch.lay");
    EXPECT_EQ(language.kind, StarterScriptC::LANGUAGE);
    EXPECT_EQ(language.path, "Deutsch.lay");
}
TEST(StarterKeyTable, TelescopeKeysAreLettersTheInstrumentLeavesFree)
{
    StarterKeyTableC table;
    table.build();
    // The fine drive shrinks the small steps only: under a millimetre at 200 m.
    struct
    {
        const char* name;
        double hz;
        double v;
        double fineHz;
        double fineV;
    } cases[] = {{"j", -5, 0, -5, 0},           {"l", 5, 0, 5, 0},           {"i", 0, -5, 0, -5},
                 {"k", 0, 5, 0, 5},             {"f", -0.05, 0, -0.0002, 0}, {"h", 0.05, 0, 0.0002, 0},
                 {"t", 0, -0.05, 0, -0.0002},   {"g", 0, 0.05, 0, 0.0002}};
    for (const auto& c : cases)
    {
        // Letter names resolve to the upper-case code: "j" gives 'A' + 9 = 74.
        const int vk = StarterKeyTableC::virtualKeyFromName(c.name);
        EXPECT_EQ(vk, 'A' + (c.name[0] - 'a')) << c.name;
        // A telescope letter must have no device code, or one press could mean both a turn and an
        // instrument key.
        EXPECT_EQ(table.lookup(vk), StarterKeyTableC::NO_KEY) << c.name;
        double hz = 0.0, v = 0.0;
        ASSERT_TRUE(StarterKeyTableC::telescopeStep(vk, false, hz, v)) << c.name;
        EXPECT_EQ(hz, c.hz) << c.name;
        EXPECT_EQ(v, c.v) << c.name;
        // hz and v still hold the first result, so this also proves that the step overwrites them:
        // adding would turn -5 into -10.
        ASSERT_TRUE(StarterKeyTableC::telescopeStep(vk, true, hz, v)) << c.name;
        EXPECT_EQ(hz, c.fineHz) << c.name;
        EXPECT_EQ(v, c.fineV) << c.name;
    }
    // Degrees to radians times the distance gives the sideways shift in metres: 0.0002 degrees at
    // 200 m is about 0.0007 m.
    EXPECT_LT(StarterKeyTableC::TELESCOPE_FINE_DRIVE_DEG * 3.14159265358979 / 180 * 200.0, 0.001);
    EXPECT_EQ(StarterKeyTableC::virtualKeyFromName("d"), StarterKeyTableC::VK_FINE_DRIVE);
    EXPECT_EQ(table.lookup(StarterKeyTableC::VK_FINE_DRIVE), StarterKeyTableC::NO_KEY);
    double hz = 0.0, v = 0.0;
    EXPECT_FALSE(StarterKeyTableC::telescopeStep('A', false, hz, v));
    // The fine-drive key only modifies other keys, so it makes no step of its own.
    EXPECT_FALSE(StarterKeyTableC::telescopeStep(StarterKeyTableC::VK_FINE_DRIVE, true, hz, v));
    EXPECT_FALSE(StarterKeyTableC::telescopeStep(38, false, hz, v)); // the up arrow stays the instrument's
}
} // namespace
