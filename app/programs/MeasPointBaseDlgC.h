#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/framework/UserDlgCmdC.h"
#include "app/services/MeasureReadingT.h"

class AngleAdgC;
class ApplicationC;
class CoordinateAdgC;
class DistanceAdgC;
class PointNoAdgC;
class SoftkeysAdgC;
class StringAdgC;
class TitleStringAdgC;

// The fields of the dialog that measures one point over an input dialog
// (layout 11048), as the COGO program and the plane offset method show it:
// the point id and reflector height (both answer m_command), the zenith
// angle and direction, the two distances, the live and the measured target
// position, four information lines (atmospheric ppm, prism, prism constant,
// projection ppm), the title and the five softkeys 11064 to 11068. The keys
// are routed here the same way for both programs; what they do is the
// program's (the actions below).
class MeasPointBaseDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 11048;
    static constexpr std::int16_t POINT_ID = 11049;
    static constexpr std::int16_t REFLECTOR_HEIGHT = 11050;
    static constexpr std::int16_t SOFTKEY_BAR = 11063;
    static constexpr std::int16_t FIRST_SOFTKEY = 11064;
    static constexpr std::int16_t TITLE = 22000;

    ~MeasPointBaseDlgC() override;
    MeasPointBaseDlgC(const MeasPointBaseDlgC&) = delete;
    MeasPointBaseDlgC& operator=(const MeasPointBaseDlgC&) = delete;

    bool isUsable() const override;
    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;

    const FixStringT& getPointId() const { return m_pointId; }
    const FixStringT& getInfoText(int index) const { return m_info[index]; }

protected:
    // The title's text; the program the user keys and the function-key menu
    // act for, with its application; the program the EDM settings open for;
    // whether the point id's check writes its text.
    MeasPointBaseDlgC(unsigned short titleText, ApplicationC* executor, std::uint8_t programCode,
                      std::uint8_t edmProgramCode, bool idCheckWritesText);

    // Key 25 and the fourth softkey (the command given may be none).
    virtual void measure(CommandC*& command) = 0;
    // Key 26 and the first softkey.
    virtual void measureRecordTake(CommandC*& command) = 0;
    // The third softkey: the point taken as measured.
    virtual void take(CommandC*& command) = 0;
    // The fifth softkey.
    virtual void recordTake(CommandC*& command) = 0;
    // Escape, before the dialog closes: the input dialog told that nothing
    // was taken.
    virtual void markNothingTaken() = 0;

    // The information lines from the instrument's current values.
    void fillInfoTexts();
    // The command that closes the dialog, in place of the one given.
    void close(CommandC*& command);

    ApplicationC* m_executor;
    std::uint8_t m_programCode;
    std::uint8_t m_edmProgramCode;
    bool m_idCheckWritesText;
    UserDlgCmdC m_command;
    FixStringT m_pointId;
    FixStringT m_title;
    FixStringT m_info[4];
    double m_reflectorHeight;
    MeasureReadingT m_reading;
    PointNoAdgC* m_pointField;
    DistanceAdgC* m_reflectorField;
    AngleAdgC* m_vField;
    AngleAdgC* m_hzField;
    DistanceAdgC* m_distanceFields[2];
    CoordinateAdgC* m_coordinateFields[4];
    StringAdgC* m_infoFields[4];
    TitleStringAdgC* m_titleField;
    SoftkeysAdgC* m_softkeys;
};
