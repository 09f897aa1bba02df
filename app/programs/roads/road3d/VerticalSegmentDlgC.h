#pragma once
#include <cstdint>
#include <memory>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/programs/roads/road3d/CommonBaseDlg.h"

class AdgetC;
class LeafAdgC;
class PathC;
class RoadPointC;
class SegmentC;
class SelectionListAdgC;
class SoftkeysAdgC;
class StringAdgC;

// Base of the element dialogs of the profile editor: an element of the
// vertical path (x chainage, y height) from the working point to its end,
// new (appended), reviewed, or edited (the last one, replaced). The
// softkeys (back, clear, accept), the element number and label of the
// review and the stepping through the elements. Adget ids are the dialog
// id plus an offset.
class VerticalSegmentDlgC : public CommonBaseDlg
{
public:
    static constexpr std::int32_t MODE_NEW = 0;
    static constexpr std::int32_t MODE_REVIEW = 1;
    static constexpr std::int32_t MODE_EDIT = 2;
    static constexpr std::int16_t SOFTKEYS = 1;
    static constexpr std::int16_t KEY_BACK = 2;
    static constexpr std::int16_t KEY_CLEAR = 3;
    static constexpr std::int16_t KEY_ACCEPT = 4;
    static constexpr std::int16_t LABEL_FIELD = 5;
    static constexpr std::int16_t NUMBER_FIELD = 6;
    static constexpr TEXT_ID STRAIGHT_TEXT = 12817;
    static constexpr TEXT_ID CURVE_TEXT = 12818;
    static constexpr TEXT_ID PARABOLA_TEXT = 12820;
    // The end chainage lies at least this far beyond the start.
    static constexpr double MIN_CHAINAGE_STEP = 0.001;
    // The name of the points the editor builds.
    static constexpr const char* POINT_NAME = "xxx";

    VerticalSegmentDlgC(std::int16_t dialogId, std::int32_t mode);
    ~VerticalSegmentDlgC() override;
    VerticalSegmentDlgC(const VerticalSegmentDlgC&) = delete;
    VerticalSegmentDlgC& operator=(const VerticalSegmentDlgC&) = delete;

    bool isUsable() const override;
    void activate() override;
    void deactivate() override {}
    void onEscape(CommandC*& command) override;
    void onKey(EventC* event, CommandC*& command) override;

    virtual void showElement();
    virtual void clearEntries() {}
    virtual bool buildElement() { return false; }
    virtual void continueAfterElement(CommandC*& command);
    virtual const LeafAdgC* fieldAt(std::int16_t offset) const;
    void goBack(CommandC*& command);

    // The dialog of an element in a mode; null for a kind no dialog shows.
    static VerticalSegmentDlgC* makeElementDialog(const SegmentC* element, std::int32_t mode);
    std::int32_t getMode() const { return m_mode; }
    const FixStringT& getElementLabel() const { return m_elementLabel; }
    const FixStringT& getElementNumber() const { return m_elementNumber; }
    bool isFocused(std::int16_t offset) const;
    PathC* getPath() const;

protected:
    void onCommand(CommandC*& command) override;
    // The kinds entered by a choice of inputs: the choice applied, and what
    // a commit of one of the value fields does.
    virtual void applyInputChoice() {}
    virtual void onValueCommitted(std::int16_t) {}
    // A kind's activation: the element (or the entries) shown every time,
    // and the input choice applied.
    void activateKind();
    // The commands of a kind being edited that has an input list and value
    // fields from first to last: the choice applied, a value committed, an
    // element that cannot be built kept. True when taken (the command
    // answered).
    bool takeEntryCommand(CommandC*& command, std::int16_t inputList, std::int16_t firstValue, std::int16_t lastValue);
    // The accept softkey with an element that cannot be built: the dialog
    // stays. True when so (the command answered).
    bool refusedAccept(std::int16_t from, CommandC*& command);
    std::int16_t pressedOffset() const;
    // The element's kind this dialog shows.
    virtual bool showsElement(const SegmentC& element) const;
    // Whether showElement reads the element under the cursor now.
    bool readsElement() const;
    // The working point X: where the element starts.
    double startChainage() const;
    // An end chainage not 0.001 beyond the start is refused: the box, the
    // value invalid and its field focused. True when refused.
    bool refuseChainage(double& endChainage, std::int16_t offset);
    // New: appended; edit: put in place of the last element. A refused
    // append is reported.
    bool putElement(std::unique_ptr<SegmentC>& element);
    bool fail();
    // The working point when it and the end of the element (chainage and
    // height) are set; null otherwise.
    RoadPointC* buildStart(double endChainage, double endHeight) const;
    // The end point of an element built here: the editor's point name at
    // that chainage and height.
    static RoadPointC builtEnd(double chainage, double height);
    // The element built from the entries put into the path; not built (or
    // not added), the box and false.
    bool putBuilt(std::unique_ptr<SegmentC> element, bool built);
    static void setEditable(AdgetC& adget, bool editable);

    FixStringT m_elementLabel;
    std::uint8_t m_firstActivation;
    std::int32_t m_mode;
    FixStringT m_elementNumber;
    SoftkeysAdgC* m_softkeys;
    StringAdgC* m_labelField;
    SelectionListAdgC* m_numberField;
    UserCmdC m_command;
    // Edit reads the element once: a box closing activates the dialog
    // again, and the entries made since must stay.
    bool m_readPending;
};
