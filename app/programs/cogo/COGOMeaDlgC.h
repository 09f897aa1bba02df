#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/framework/UserDlgCmdC.h"
#include "app/services/MeasureReadingT.h"

class AngleAdgC;
class COGOApplC;
class CoordinateAdgC;
class DistanceAdgC;
class PointNoAdgC;
class SoftkeysAdgC;
class StringAdgC;
class TitleStringAdgC;

// Measures one input point of a COGO task (layout 11048, shared with the
// plane method's measurement): pushed by an input dialog over itself for the
// application's m_searchField, it measures, records like the survey and has
// the application take the measured target into that point, then closes.
class COGOMeaDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 11048;
    static constexpr std::int16_t POINT_ID = 11049;
    static constexpr std::int16_t REFLECTOR_HEIGHT = 11050;
    static constexpr std::int16_t SOFTKEY_BAR = 11063;
    static constexpr std::int16_t KEY_ALL = 11064;
    static constexpr std::int16_t KEY_EDM = 11065;
    static constexpr std::int16_t KEY_ACCEPT = 11066;
    static constexpr std::int16_t KEY_DIST = 11067;
    static constexpr std::int16_t KEY_REC = 11068;
    static constexpr std::int16_t TITLE = 22000;
    static constexpr unsigned short TITLE_TEXT = 10432;
    // The function-key menu: no distance is cleared when opened over it.
    static constexpr std::int16_t FNC_DIALOG = 4000;

    explicit COGOMeaDlgC(COGOApplC* application);
    ~COGOMeaDlgC() override;
    COGOMeaDlgC(const COGOMeaDlgC&) = delete;
    COGOMeaDlgC& operator=(const COGOMeaDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;
    void deactivate() override {}

    const FixStringT& getPointId() const { return m_pointId; }
    const MeasureReadingT& getReading() const { return m_reading; }
    const FixStringT& getInfoText(int index) const { return m_info[index]; }

private:
    void fillFields();
    // Key 25 and softkey 11067.
    void measureDistance(CommandC*& command);
    // Key 26 and softkey 11064.
    void measureRecordTake(CommandC*& command);
    // Softkey 11066.
    void accept(CommandC*& command);
    // Softkey 11068.
    void recordTake(CommandC*& command);
    // The measured target into m_searchField's point under the id given:
    // closes the dialog, or a no-operation when the point was refused.
    void takePoint(const FixStringT& id, CommandC*& command);
    void close(CommandC*& command);

    COGOApplC* m_app;
    UserDlgCmdC m_command;
    FixStringT m_pointId;
    FixStringT m_title;
    // Atmospheric ppm, prism, prism constant (mm), projection ppm.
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
