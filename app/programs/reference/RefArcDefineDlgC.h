#pragma once
#include <cstdint>

#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/programs/reference/RefDlgSupport.h"

class CoordinateAdgC;
class DistanceAdgC;
class RefArcGraphAdgC;
class RefLineApplC;
class RLIDataC;
class SoftkeysAdgC;

// The reference arc's definition: the choice of method, the radius and,
// for an arc given by start, end and radius, the choice between its two
// arcs. Each moves the program on through goToStep and answers the
// program's replace command; without a program a choice changes only the
// data object.

// The five ways to define an arc (methods 2 to 6), by numbered line or
// softkey. Being built forgets the arc defined before (the station stays).
class ArcChoiceDlg : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 11600;
    static constexpr std::int16_t SOFTKEY_BAR = 11601;
    static constexpr std::int16_t FIRST_SOFTKEY = 11602;
    static constexpr std::int16_t FIRST_LINE = 11607;
    static constexpr int METHOD_COUNT = 5;

    explicit ArcChoiceDlg(RefLineApplC* program);
    ~ArcChoiceDlg() override;
    ArcChoiceDlg(const ArcChoiceDlg&) = delete;
    ArcChoiceDlg& operator=(const ArcChoiceDlg&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;

private:
    RefLineApplC* m_program;
    RLIDataC* m_data;
    UserCmdC m_command;
    RefNumberedMenuT m_menu;
};

// The radius: for an arc by start, end and radius it fixes the centre
// (right of the chord, the short arc); for an arc by centre and radius it
// makes the start point due north (south for a negative radius) of the
// centre and stores it as a given point. Continue records the radius as
// entered and shows the arc.
class RefArcRadiusDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 11770;
    static constexpr std::int16_t RADIUS_FIELD = 11771;
    static constexpr std::int16_t SOFTKEY_BAR = 11772;
    static constexpr std::int16_t CONTINUE_SOFTKEY = 11773;
    // A radius this much shorter than half the chord still gives the
    // half circle.
    static constexpr double CHORD_TOLERANCE = 0.00001;

    explicit RefArcRadiusDlgC(RefLineApplC* program);
    ~RefArcRadiusDlgC() override;
    RefArcRadiusDlgC(const RefArcRadiusDlgC&) = delete;
    RefArcRadiusDlgC& operator=(const RefArcRadiusDlgC&) = delete;

    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;

    // The value the field holds (tests type through it).
    double getRadius() const { return m_radius; }
    void setRadius(double value) { m_radius = value; }

private:
    // The radius the field holds taken over: false (the box shown, the
    // focus on the field) when it does not fit.
    bool applyRadius(double chord);
    bool onContinue(double chord);
    void refuse();

    RefLineApplC* m_program;
    RLIDataC* m_data;
    UserCmdC m_command;
    double m_radius;
    // The value last taken over, so continue does not take it twice (a
    // second start point).
    double m_applied;
    bool m_hasApplied;
    DistanceAdgC* m_radiusField;
    SoftkeysAdgC* m_softkeys;
};

// The two arcs a start point, an end point and a radius allow, side by
// side: solution 1 the short clockwise arc (centre right of the chord),
// solution 2 the long one. Both are computed once, at the first
// activation; the one chosen is computed again (its centre left in the
// data object), recorded and measured against or staked out.
class RefArcResultChoiceStartEndRadiusDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 11820;
    static constexpr std::int16_t GRAPH_1 = 11827;
    static constexpr std::int16_t GRAPH_2 = 11828;
    static constexpr std::int16_t SOFTKEY_BAR = 11829;

    explicit RefArcResultChoiceStartEndRadiusDlgC(RefLineApplC* program);
    ~RefArcResultChoiceStartEndRadiusDlgC() override;
    RefArcResultChoiceStartEndRadiusDlgC(const RefArcResultChoiceStartEndRadiusDlgC&) = delete;
    RefArcResultChoiceStartEndRadiusDlgC& operator=(const RefArcResultChoiceStartEndRadiusDlgC&) = delete;

    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;

    double getDisplayedRadius() const { return m_radius; }
    double getArcLength(int k) const { return m_length[k - 1]; }
    double getCentreEast(int k) const { return m_centreE[k - 1]; }
    double getCentreNorth(int k) const { return m_centreN[k - 1]; }
    RefArcGraphAdgC& graph(int k) { return *m_graphs[k - 1]; }

private:
    // Solution k (1 or 2): its centre into the data object and here, its
    // arc length.
    void computeSolution(int k);
    bool choose(int k, std::int32_t step, CommandC*& command);

    RefLineApplC* m_program;
    RLIDataC* m_data;
    UserCmdC m_command;
    double m_radius;
    double m_length[2];
    double m_centreE[2];
    double m_centreN[2];
    double m_startE;
    double m_startN;
    double m_endE;
    double m_endN;
    double m_stationE;
    double m_stationN;
    std::int32_t m_startKind;
    std::int32_t m_endKind;
    std::int32_t m_thirdKind;
    std::uint8_t m_first;
    DistanceAdgC* m_lengthFields[2];
    CoordinateAdgC* m_centreFields[4];
    RefArcGraphAdgC* m_graphs[2];
    SoftkeysAdgC* m_softkeys;
};
