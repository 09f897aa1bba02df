/*
 * Lets the user define one known point of the traverse and stores it where its kind belongs. The
 * first activation fills the point, height and code from stored data; later activations take over
 * what a point search has found. filterCommand sorts the user commands by the adget that sent
 * them, and the continue softkey leads to accept, which checks the point again, stores it and
 * answers 10. The id being edited lives in the search handler, while m_point holds the last point
 * taken, so both must be kept in step.
 */
#include "app/programs/traverse/traverse/TraDefinePointDlgC.h"

#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/adgets/TitleStringAdgC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/UserDlgCmdC.h"
#include "app/graphics/DialogWdgC.h"
#include "app/menus/QuickFunctions.h"
#include "app/programs/traverse/traverse/TraCalcStateT.h"
#include "app/programs/traverse/traverse/TraStationResultT.h"
#include "app/programs/traverse/traverse/TraverseApplC.h"
#include "app/programs/traverse/traverse/TraverseMsgBoxTable.h"
#include "app/services/TableMsgBoxC.h"
#include "platform/CoreTypes.h"

namespace
{
// Title, point label and height label of each kind.
struct TraDefineTextsT
{
    TEXT_ID title;
    TEXT_ID point;
    TEXT_ID height;
};
// Indexed directly by the kind, so the rows must stay in the order of KindT, 0 to 5.
const TraDefineTextsT TRADEFINE_TEXTS[] = {
    {17012, 17013, 17016}, {17025, 17013, 17016}, {17017, 17018, 17015},
    {17020, 17014, 17015}, {17021, 17013, 17016}, {17022, 17014, 17015},
};

// Missing numbers carry INVALID_DOUBLE, so a value counts as present only when it lies below that;
// a NaN fails the comparison too.
bool traDefineHas(double value)
{
    return value < INVALID_DOUBLE;
}
} // namespace

// A kind outside 0 to 5 becomes 0, which keeps the text table index in range: 7 gives the start
// station's texts.
TraDefinePointDlgC::TraDefinePointDlgC(std::int32_t kind)
    : CommonBaseDlgC(DIALOG_ID), m_kind(kind >= KIND_START_STATION && kind <= KIND_END_REFERENCE ? kind : 0),
      m_pointValid(false), m_height(0.0), m_command(CMD_KIND_USER, 0)
{
    const TraDefineTextsT& texts = TRADEFINE_TEXTS[m_kind];
    m_title.loadText(texts.title);
    m_pointLabel.loadText(texts.point);
    m_heightLabel.loadText(texts.height);
    m_titleField = new TitleStringAdgC(TITLE_FIELD, &m_title);
    m_pointLabelField = new StringAdgC(POINT_LABEL, &m_pointLabel, nullptr);
    m_pointLabelField->setAlignment(StringAdgC::ALIGN_LEFT);
    // The field edits the search handler's own id, so a search and the display work on the same
    // text. The address must stay valid as long as the field lives.
    m_pointField = new PointNoAdgC(POINT_FIELD, &getHandlerPointId(), &m_command);
    m_heightLabelField = new StringAdgC(HEIGHT_LABEL, &m_heightLabel, nullptr);
    m_heightLabelField->setAlignment(StringAdgC::ALIGN_LEFT);
    m_heightField = new DistanceAdgC(HEIGHT_FIELD, &m_height, &m_command, 0, 0.0);
    m_codeField = new StringAdgC(CODE_FIELD, &m_code, nullptr);
    m_softkeys = new SoftkeysAdgC(SOFTKEY_BAR);
    // The softkeys share one command; filterCommand tells them apart by asking the bar which key
    // was pressed.
    for (std::int16_t id : {KEY_CONTINUE, KEY_SEARCH, KEY_LIST, KEY_ENTER, KEY_LEVEL})
        m_softkeys->addSoftkey(id, &m_command);
}

TraDefinePointDlgC::~TraDefinePointDlgC()
{
    // The widgets point at the adgets: they go first.
    hide();
    delete m_softkeys;
    delete m_codeField;
    delete m_heightField;
    delete m_heightLabelField;
    delete m_pointField;
    delete m_pointLabelField;
    delete m_titleField;
}

void TraDefinePointDlgC::lock(AdgetC& adget)
{
    adget.setStateFlag(true);
    adget.setSecondFlag(true);
}

// Loads m_point and m_height by kind, then derives the shown id, the code and the valid flag from
// m_point at the end. A new kind therefore has to fill m_point before the switch is left.
void TraDefinePointDlgC::setUpForKind()
{
    TraverseApplC* application = getApplication();
    TraCalcStateT& calc = getTraverseCalcState();
    switch (m_kind)
    {
    case KIND_START_STATION:
        // The station's id and instrument height are offered; its
        // coordinates must come from the point search.
        m_point.readInstrumentStation();
        m_point.setX(INVALID_DOUBLE);
        m_point.setY(INVALID_DOUBLE);
        m_point.setHeight(INVALID_DOUBLE);
        m_height = m_point.getMarkHeight();
        break;
    case KIND_NEXT_STATION:
    {
        TraStationResultT newest;
        // The traverse moves on by one station: the result's station becomes the backsight, its
        // foresight point becomes the station set up here, and the foresight is emptied for the
        // next target.
        newest.load(true);
        if (application != nullptr)
        {
            application->getData().setPoint(TraDataT::POINT_BACKSIGHT, newest.stationPoint);
            application->getData().setPoint(TraDataT::POINT_FORESIGHT, TraPointC());
        }
        m_point = newest.foresightPoint;
        m_height = m_point.getMarkHeight();
        if (auto* tree = dynamic_cast<DialogWdgC*>(getWidget()))
            tree->selectPage(1);
        // The id is fixed by the previous foresight, so the cursor goes to the height, the field
        // left to edit.
        lock(*m_pointField);
        focusById(HEIGHT_FIELD);
        break;
    }
    case KIND_START_BACKSIGHT:
        if (application != nullptr)
            m_point = application->getData().getPoint(TraDataT::POINT_BACKSIGHT);
        m_height = m_point.getMarkHeight();
        break;
    case KIND_CHECK_POINT:
        if (application != nullptr)
            m_point = application->getData().getPoint(TraDataT::POINT_CHECK);
        // A check point already held is offered again with its height. Otherwise id and code start
        // empty and the height is the current reflector height.
        if (m_point.isValid())
        {
            m_height = m_point.getMarkHeight();
        }
        else
        {
            m_point.setName(FixStringT());
            m_point.setCode(FixStringT());
            traReadReflectorHeight(m_height);
        }
        break;
    case KIND_END_STATION:
    {
        if (const TraPointC* end = calc.getPoint(TRA_CALC_END))
            m_point = *end;
        // The height comes from the current instrument station, not from the end point, and is
        // locked; so the cursor starts on the point.
        TraPointC station;
        station.readInstrumentStation();
        m_height = station.getMarkHeight();
        lock(*m_heightField);
        focusById(POINT_FIELD);
        break;
    }
    default:
        if (const TraPointC* reference = calc.getPoint(TRA_CALC_END_REF))
            m_point = *reference;
        m_height = m_point.getMarkHeight();
        break;
    }
    getHandlerPointId() = m_point.getName();
    m_code = m_point.getCode();
    m_pointValid = isPointUsable();
}

bool TraDefinePointDlgC::isPointUsable() const
{
    // Both plan coordinates are needed, except for a check point, where a height will do. With
    // height 412.5 and no X or Y, a check point that has an id passes, but an end reference does
    // not.
    const bool plan = traDefineHas(m_point.getX()) && traDefineHas(m_point.getY());
    const bool known = m_kind == KIND_CHECK_POINT ? plan || traDefineHas(m_point.getHeight()) : plan;
    return known && !m_point.getName().isEmpty();
}

void TraDefinePointDlgC::takeFoundPoint()
{
    // Cleared at the start, so the next activation does not take the same search result a second
    // time.
    clearSearchStarted();
    std::uint8_t type = 0;
    FixStringT id;
    double northing = INVALID_DOUBLE;
    double easting = INVALID_DOUBLE;
    double height = INVALID_DOUBLE;
    const bool taken = takeSearchResult(type, id, northing, easting, &height);
    // A check point is compared in what it knows: one known in height
    // only (read, but without plan coordinates) is taken too.
    const bool heightOnly = !taken && m_kind == KIND_CHECK_POINT && type != 0 && traDefineHas(height);
    // The search returns northing before easting, while the point keeps easting in X and northing
    // in Y; swapping them would mirror the point.
    if (taken || heightOnly)
    {
        getHandlerPointId() = id;
        m_point.setName(id);
        m_point.setX(easting);
        m_point.setY(northing);
        m_point.setHeight(height);
        m_point.setSourceItemType(type);
        onPointTaken(type, id, northing, easting, height);
    }
    else if (isPointUsable())
    {
        // Not taken: the id shown is the one continue stores.
        getHandlerPointId() = m_point.getName();
    }
    // Worked out again whichever way the search went, because updateContinue reads this flag and
    // not the point.
    m_pointValid = isPointUsable();
    // The end station's height is locked, so the cursor is not sent there.
    if (m_kind != KIND_END_STATION)
        focusById(HEIGHT_FIELD);
}

void TraDefinePointDlgC::updateContinue()
{
    m_softkeys->setSoftkeyState(KEY_CONTINUE, m_pointValid ? 0 : 2);
}

void TraDefinePointDlgC::activate()
{
    DialogAdgC::activate();
    // Set-up runs before the search result is taken; the other way round it would overwrite the
    // point just found.
    if (isFirstActivation())
    {
        clearFirstActivation();
        setUpForKind();
    }
    if (isSearchStarted())
        takeFoundPoint();
    updateContinue();
}

CommandC* TraDefinePointDlgC::accept()
{
    // Checked here again rather than relying on the state of the continue key. Nothing has been
    // stored yet when either refusal returns.
    if (!isPointUsable())
    {
        TableMsgBoxC box(traverseMsgBoxTable().get(NO_POINT_BOX));
        box.run();
        focusById(POINT_FIELD);
        return new NopCmdC();
    }
    if (!traDefineHas(m_height))
    {
        devBeepAlarm();
        focusById(HEIGHT_FIELD);
        return new NopCmdC();
    }
    // Height and code are edited in members of their own, so they must be copied into the point
    // before any of the stores below.
    m_point.setMarkHeight(m_height);
    m_point.setCode(m_code);
    TraverseApplC* application = getApplication();
    TraCalcStateT& calc = getTraverseCalcState();
    switch (m_kind)
    {
    case KIND_START_STATION:
    case KIND_NEXT_STATION:
        m_point.writeInstrumentStation();
        break;
    case KIND_START_BACKSIGHT:
        if (application != nullptr)
            application->getData().setPoint(TraDataT::POINT_BACKSIGHT, m_point);
        break;
    case KIND_CHECK_POINT:
        if (application != nullptr)
            application->getData().setPoint(TraDataT::POINT_CHECK, m_point);
        break;
    case KIND_END_STATION:
        calc.setPoint(m_point, TRA_CALC_END);
        break;
    default:
        // The end reference is stored twice: as the foresight of the traverse and as the closing
        // reference of the computation.
        if (application != nullptr)
            application->getData().setPoint(TraDataT::POINT_FORESIGHT, m_point);
        calc.setPoint(m_point, TRA_CALC_END_REF);
        break;
    }
    auto* answer = new UserDlgCmdC(0, ANSWER_DONE);
    // The answer names this dialog as its target.
    answer->setTarget(this);
    return answer;
}

void TraDefinePointDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    // The target identifies the sender. A command with no target, or one that is not an adget,
    // gets id 0 and is dropped below.
    const auto* from = dynamic_cast<const AdgetC*>(command->getTarget());
    const std::int16_t id = from != nullptr ? from->getId() : 0;
    if (id == POINT_FIELD)
    {
        onPointIdEntered(command);
        return;
    }
    // A change of height needs no action of its own, since accept reads m_height later; its
    // command ends here.
    if (id != SOFTKEY_BAR)
    {
        delete command;
        command = nullptr;
        return;
    }
    switch (m_softkeys->getPressedSoftkey())
    {
    case KEY_CONTINUE:
        // The old command is deleted first, because accept returns a new one that replaces the
        // pointer.
        delete command;
        command = accept();
        break;
    case KEY_SEARCH:
        searchPoint(command);
        break;
    case KEY_LIST:
        searchAllPoints(command);
        break;
    case KEY_ENTER:
        enterPointCoordinates(command);
        break;
    case KEY_LEVEL:
        // The level dialog leaves the point untouched, so a no-operation follows and this dialog
        // stays.
        showLevelDialog();
        delete command;
        command = new NopCmdC();
        break;
    default:
        delete command;
        command = nullptr;
        break;
    }
}
