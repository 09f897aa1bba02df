#pragma once
#include <cstdint>
#include <memory>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/programs/roads/road3d/CommonBaseDlg.h"

class CoordinateAdgC;
class LeafAdgC;
class PathC;
class PointNoAdgC;
class RoadPointC;
class SegmentC;
class SelectionListAdgC;
class SoftkeysAdgC;
class StringAdgC;

// Base of the element dialogs of the horizontal alignment editor: the end
// point of the element (typed, found or measured) that starts at the
// working point, the element number and label of the review, the softkeys,
// the stepping through the elements, and the way the built element goes
// into the path (appended when new, replacing the last one when re-edited)
// or is dropped again. Every adget id is the dialog id plus an offset.
class SegmentDlgC : public CommonBaseDlg
{
public:
    // 0 a new element appended, 1 review of the stored elements, 2 re-edit
    // of the last element, which the built one replaces.
    static constexpr std::int32_t MODE_NEW = 0;
    static constexpr std::int32_t MODE_REVIEW = 1;
    static constexpr std::int32_t MODE_EDIT = 2;
    // Offsets from the dialog id.
    static constexpr std::int16_t SOFTKEYS = 1;
    static constexpr std::int16_t KEY_MEASURE = 2;
    static constexpr std::int16_t KEY_SEARCH = 3;
    static constexpr std::int16_t KEY_OK = 4;
    static constexpr std::int16_t KEY_SEARCH_ID = 5;
    static constexpr std::int16_t KEY_BACK = 6;
    static constexpr std::int16_t KEY_LIST = 7;
    static constexpr std::int16_t KEY_CLEAR = 8;
    static constexpr std::int16_t LABEL_FIELD = 9;
    static constexpr std::int16_t NUMBER_FIELD = 10;
    static constexpr std::int16_t START_ID_FIELD = 11;
    static constexpr std::int16_t END_ID_FIELD = 12;
    static constexpr std::int16_t END_NORTHING_FIELD = 13;
    static constexpr std::int16_t END_EASTING_FIELD = 14;
    static constexpr std::int16_t START_NORTHING_FIELD = 15;
    static constexpr std::int16_t START_EASTING_FIELD = 16;
    // Element words.
    static constexpr TEXT_ID STRAIGHT_TEXT = 12817;
    static constexpr TEXT_ID CURVE_TEXT = 12818;
    static constexpr TEXT_ID SPIRAL_TEXT = 12819;
    // Closer than this in both axes: the same point; closer in plan than
    // the second: no element.
    static constexpr double MIN_DISTANCE = 0.01;

    SegmentDlgC(std::int16_t dialogId, std::int32_t mode);
    ~SegmentDlgC() override;
    SegmentDlgC(const SegmentDlgC&) = delete;
    SegmentDlgC& operator=(const SegmentDlgC&) = delete;

    bool isUsable() const override;
    void activate() override;
    void deactivate() override {}
    void onEscape(CommandC*& command) override;
    void onKey(EventC* event, CommandC*& command) override;

    // The values shown: the point a search or the measure dialog gave, the
    // element under the cursor read back; the kinds add their own.
    virtual void refreshValues();
    // The working point moves to the end of the element under the cursor;
    // the continuation (new, re-edit) or the selection (review) follows.
    virtual void leaveElement(CommandC*& command);
    // Builds the element from the entries and puts it into the path; false
    // (the box shown, the entries kept) when it cannot be built or added.
    virtual bool buildElement() { return false; }
    // Whether this dialog class shows that element.
    virtual bool showsElement(const SegmentC& element) const;
    // The clear softkey: the kinds clear their values, then the end point.
    virtual void clearValues() { clearEndPoint(); }

    bool validateEndPoint();
    void discardElement(CommandC*& command);
    void openElementDialog(CommandC*& command);
    void clearEndPoint();
    // The dialog of an element in a mode (its id by the mode); null for an
    // element no dialog shows.
    static SegmentDlgC* makeElementDialog(const SegmentC* element, std::int32_t mode);

    std::int32_t getMode() const { return m_mode; }
    bool isErrorShown() const { return m_errorShown != 0; }
    FixStringT& getStartPointId() { return m_startPointId; }
    FixStringT& getEndPointId() { return m_endPointId; }
    const FixStringT& getElementLabel() const { return m_elementLabel; }
    const FixStringT& getElementNumber() const { return m_elementNumber; }
    double getStartEasting() const { return m_startEasting; }
    double getStartNorthing() const { return m_startNorthing; }
    double getEndEasting() const { return m_endEasting; }
    double getEndNorthing() const { return m_endNorthing; }
    void setEndPoint(const char* id, double easting, double northing);
    bool isFocused(std::int16_t offset) const;
    // The field at that offset, null for none.
    virtual const LeafAdgC* fieldAt(std::int16_t offset) const;
    // The horizontal path of the program, null without a program.
    PathC* getPath() const;

protected:
    // The base's handling of a command of kind 1000.
    void onCommand(CommandC*& command) override;
    // The accept and clear softkeys of a kind being edited: an element
    // that cannot be built keeps the dialog, clear empties the kind's
    // values. True when the key was taken (the command answered).
    bool takeEditingKey(CommandC*& command);
    std::int16_t pressedOffset() const;
    // Appends (new) or puts at the cursor (re-edit); a refused append is
    // reported and the element deleted.
    bool putElement(std::unique_ptr<SegmentC>& element);
    // The element built from the entries put into the path; not built (or
    // not added), the box and false.
    bool putBuilt(std::unique_ptr<SegmentC> element, bool built);
    // A spiral from the working point to the end point with these radii,
    // by its length (else its parameter), put into the path; false (the box
    // shown) when it cannot be built or added.
    bool putSpiral(double startRadius, double endRadius, bool byLength, double value);
    // A check or build failed: the box, the entries kept through the
    // activation that follows it.
    void failBuild();
    // Whether the end point was taken from a search or the measure dialog
    // in this refresh, and whether the element was read back.
    bool tookPoint() const { return m_tookPoint; }
    bool readBack() const { return m_readBack; }
    void clearTakeFlags();
    RoadPointC makeEndPoint() const;

    FixStringT m_elementLabel;
    FixStringT m_startPointId;
    double m_endEasting;
    double m_endNorthing;
    double m_startEasting;
    double m_startNorthing;
    FixStringT m_endPointId;
    StringAdgC* m_labelField;
    SelectionListAdgC* m_numberField;
    PointNoAdgC* m_startIdField;
    PointNoAdgC* m_endIdField;
    CoordinateAdgC* m_startNorthingField;
    CoordinateAdgC* m_startEastingField;
    CoordinateAdgC* m_endNorthingField;
    CoordinateAdgC* m_endEastingField;
    SoftkeysAdgC* m_softkeys;
    std::uint8_t m_firstActivation;
    std::uint8_t m_errorShown;
    std::int32_t m_mode;
    FixStringT m_elementNumber;
    UserCmdC m_command;
    bool m_tookPoint;
    bool m_readBack;
};
