#pragma once
#include <cstdint>
#include <vector>

#include "app/framework/FixStringT.h"
#include "app/framework/TimeStampT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/storage/FSRecordRefT.h"

class DamApplC;
class DateAdgC;
class DialogWdgMementoC;
class LeafAdgC;
class SelectionListAdgC;
class SoftkeysAdgC;
class StringAdgC;
class TimeAdgC;

// The base of the record viewers of the data manager: the header lines
// (position in the list, program, date, time, job; ids dialog id + 1 to + 8),
// the softkeys search by point id (+ 6) and main menu (+ 7), stepping with
// Left and Right on the position line, and the page and focus each viewer
// class keeps between openings. A viewer is a table of its own lines and a
// fill function: each line is a value adget bound to a text or a double the
// base holds for it.
class DamEvd3XDlgC : public UserDialogAdgC
{
public:
    enum LineClassT : std::uint8_t
    {
        LINE_TITLE,
        LINE_TEXT,
        LINE_POINT_NO,
        LINE_COORDINATE,
        LINE_DISTANCE,
        LINE_ANGLE,
        LINE_ANGLE_DIFFERENCE,
        // A plain number (range and decimals through setNumberFormat) and a
        // grade that follows the grade form of the settings.
        LINE_NUMBER,
        LINE_GRADE,
    };
    // One line of a viewer: its id in the layout, its adget class, the value
    // type of a value adget, and the text (title and text classes) or double
    // it is bound to.
    struct LineT
    {
        std::int16_t lineId;
        LineClassT adget;
        std::int16_t valueType;
        std::int16_t member;
    };

    DamEvd3XDlgC(std::int16_t dialogId, DamApplC* application, std::int16_t extraSoftkey1 = 2,
                 std::int16_t extraSoftkey2 = 2, std::int16_t extraSoftkey3 = 2);
    ~DamEvd3XDlgC() override;
    DamEvd3XDlgC(const DamEvd3XDlgC&) = delete;
    DamEvd3XDlgC& operator=(const DamEvd3XDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    // Reads the list's current record into the header and the viewer's lines.
    void activate() override { refresh(); }
    void deactivate() override;
    void refresh();

    // Loads the record as the viewer's record class and fills its lines.
    virtual void showRecord(const FSRecordRefT& ref) = 0;
    // The one saved page state of the viewer's class.
    virtual DialogWdgMementoC& getSavedState() = 0;

    // "START" 175, "END" 174, "STARTEND" 177, "EQUAL" 176; other words leave
    // the text as it is.
    static void lineModeText(const char* word, FixStringT& text);

    const FixStringT& getPositionText() const { return m_position; }
    const FixStringT& getProgramText() const { return m_programName; }
    const FixStringT& getJobText() const { return m_jobName; }
    const TimeStampT& getRecordTime() const { return m_recordTime; }
    // The viewer's own lines, by the member index of its table.
    const FixStringT& getLineText(int member) const { return m_texts[static_cast<std::size_t>(member)]; }
    double getLineValue(int member) const { return m_values[static_cast<std::size_t>(member)]; }
    int getLineTextCount() const { return static_cast<int>(m_texts.size()); }
    int getLineValueCount() const { return static_cast<int>(m_values.size()); }
    DamApplC* getApplication() const { return m_application; }
    SoftkeysAdgC& getSoftkeys() const { return *m_softkeys; }

protected:
    // Builds the line adgets of the table (in the constructor).
    void addLines(const LineT* lines, int count);
    FixStringT& lineText(int member) { return m_texts[static_cast<std::size_t>(member)]; }
    double& lineValue(int member) { return m_values[static_cast<std::size_t>(member)]; }
    // Every text empty, every double unset.
    void clearLines();
    // Range (bounds included) and decimals of a number line; a value outside
    // the range shows as dashes.
    void setNumberFormat(std::int16_t lineId, double low, double high, int decimals);
    // The edit state of one of the viewer's lines (1: a line the record leaves unset).
    void setLineEditState(std::int16_t lineId, std::int32_t state);
    void setProgramText(const FixStringT& text) { m_programName.assign(text); }
    // "%s" of the station record the result's link names; empty when it does
    // not load.
    static void formatStationId(const FSRecordRefT& stationRef, FixStringT& text);

private:
    SoftkeysAdgC* m_softkeys;
    FixStringT m_programName;
    bool m_restore;
    DamApplC* m_application;
    FixStringT m_position;
    FixStringT m_jobName;
    TimeStampT m_recordTime;
    UserCmdC m_listCommand;
    UserCmdC m_softkeyCommand;
    SelectionListAdgC* m_positionList;
    StringAdgC* m_programLine;
    StringAdgC* m_jobLine;
    DateAdgC* m_dateLine;
    TimeAdgC* m_timeLine;
    std::vector<FixStringT> m_texts;
    std::vector<double> m_values;
    std::vector<LeafAdgC*> m_lines;
};
