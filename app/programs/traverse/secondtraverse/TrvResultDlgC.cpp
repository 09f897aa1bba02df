/*
 * Shows the figures of the last adjustment and leads on to the adjusted points or back to the last
 * station. The constructor copies the figures once from the application's working data into
 * members whose addresses the fields were given, so a later change of the working data does not
 * reach an open dialog. Keys are handled in handleEvent, the softkey in filterCommand. Both leave
 * through trvReplaceBy with a newly built dialog.
 */
#include "app/programs/traverse/secondtraverse/TrvResultDlgC.h"

#include <cmath>

#include "app/framework/AdgetC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/programs/traverse/secondtraverse/TrvAdjust.h"
#include "app/programs/traverse/secondtraverse/TrvAdjustmentDlgC.h"
#include "app/programs/traverse/secondtraverse/TrvApplC.h"
#include "app/programs/traverse/secondtraverse/TrvDlgSupport.h"
#include "app/programs/traverse/secondtraverse/TrvLastStDlgC.h"

namespace
{
bool trvResultValid(double v)
{
    return v < INVALID_DOUBLE && v > -INVALID_DOUBLE;
}

void trvResultLock(AdgetC& adget)
{
    adget.setStateFlag(true);
    adget.setSecondFlag(true);
}
} // namespace

// The fields get pointers to the value members, so the assignments at the end of the body are
// enough to fill them. The application must not be null: its working data is read here.
TrvResultDlgC::TrvResultDlgC(TrvApplC* application)
    : UserDialogAdgC(DIALOG_ID), m_application(application), m_length(INVALID_DOUBLE), m_count(INVALID_DOUBLE),
      m_north(INVALID_DOUBLE), m_east(INVALID_DOUBLE), m_height(INVALID_DOUBLE), m_angle(INVALID_DOUBLE),
      m_command(DIALOG_ID, 0), m_kindField(KIND_FIELD, &m_kindText, nullptr),
      m_lengthField(LENGTH_FIELD, &m_length, nullptr, 0, INVALID_DOUBLE), m_countField(COUNT_FIELD, &m_count, nullptr),
      m_northField(NORTH_FIELD, &m_north, nullptr, 0, INVALID_DOUBLE),
      m_eastField(EAST_FIELD, &m_east, nullptr, 0, INVALID_DOUBLE),
      m_heightField(HEIGHT_FIELD, &m_height, nullptr, 0, INVALID_DOUBLE),
      m_angleField(ANGLE_FIELD, &m_angle, nullptr, 0),
      m_planRatioField(PLAN_RATIO_FIELD, &m_planRatio, nullptr),
      m_heightRatioField(HEIGHT_RATIO_FIELD, &m_heightRatio, nullptr), m_softkeys(SOFTKEY_BAR)
{
    // The station count sits in a double like the other figures, so its decimals are switched off.
    m_countField.setDecimals(0);
    m_countField.setRange(0.0, 1000.0);
    // A field added to the dialog must also join this list, or it stays without the two flags the
    // others carry.
    for (AdgetC* field : std::initializer_list<AdgetC*>{&m_kindField, &m_lengthField, &m_countField, &m_northField,
                                                        &m_eastField, &m_heightField, &m_angleField,
                                                        &m_planRatioField, &m_heightRatioField})
        trvResultLock(*field);
    m_softkeys.addSoftkey(KEY_POINTS, &m_command);
    const FSTrvResultC& result = application->getWorkData().result;
    const int kind = result.getResult();
    // Kinds 1 to 4 map to consecutive text ids, kind 3 for example to 513 + 3 - 1 = 515. With
    // another kind the text stays empty.
    if (kind >= 1 && kind <= 4)
        m_kindText.loadText(static_cast<TEXT_ID>(TEXT_FIRST_KIND + kind - 1));
    m_length = result.getValue5();
    m_count = result.getCount();
    m_north = result.getValue1();
    m_east = result.getValue2();
    m_height = result.getValue3();
    m_angle = result.getValue4();
    ratioTexts(result, m_planRatio, m_heightRatio);
}

TrvResultDlgC::~TrvResultDlgC()
{
    // Has to run here, while the fields still exist: by the time the base destructor runs, they
    // are already destroyed.
    hide();
}

// Both texts are cleared first, so each way out leaves either a fresh ratio or an empty text.
// Without a length neither ratio can be formed.
void TrvResultDlgC::ratioTexts(const FSTrvResultC& result, FixStringT& plan, FixStringT& height)
{
    plan.clear();
    height.clear();
    const double length = result.getValue5();
    if (!trvResultValid(length))
        return;
    if (trvResultValid(result.getValue1()) && trvResultValid(result.getValue2()))
    {
        // The plan misclosure is the distance of the north and east parts from zero. With 0.03 and
        // 0.04 it is 0.05, and a length of 1000 gives "1/20000".
        const double d = trvPlanDistance(0.0, 0.0, result.getValue1(), result.getValue2());
        if (d > 0.0)
            plan.format("1/%.0f", length / d);
    }
    // The height misclosure has a sign, which the ratio drops: -0.02 over a length of 1000 gives
    // "1/50000". Zero is excluded because it is the divisor.
    if (trvResultValid(result.getValue3()) && result.getValue3() != 0.0)
        height.format("1/%.0f", std::fabs(length / result.getValue3()));
}

bool TrvResultDlgC::isUsable() const
{
    return UserDialogAdgC::isUsable() && m_kindField.isUsable() && m_lengthField.isUsable() &&
           m_countField.isUsable() && m_northField.isUsable() && m_eastField.isUsable() &&
           m_heightField.isUsable() && m_angleField.isUsable() && m_planRatioField.isUsable() &&
           m_heightRatioField.isUsable() && m_softkeys.isUsable();
}

// Replaces the base class's activation with nothing; the values set by the constructor stay as
// they are.
void TrvResultDlgC::activate()
{
}

void TrvResultDlgC::handleEvent(EventC* event, CommandC*& command)
{
    UserDialogAdgC::handleEvent(event, command);
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    // The base class goes first, and a command it has produced is kept: the keys below count only
    // while there is none.
    if (key == nullptr || command != nullptr)
        return;
    switch (key->getKeyCode())
    {
    case KEY_ESC:
        command = trvReplaceBy(new TrvLastStDlgC(m_application));
        break;
    case KEY_USER1:
    case KEY_USER2:
        command = trvUserKey(key->getKeyCode());
        break;
    case KEY_SYSTEM:
        command = trvFunctionMenu();
        break;
    default:
        return;
    }
    // With this dialog as its target, the command is passed on to the base class by filterCommand
    // instead of being taken for one from a field.
    if (command != nullptr && command->getTarget() == nullptr)
        command->setTarget(this);
}

void TrvResultDlgC::filterCommand(CommandC*& command)
{
    if (command == nullptr || command->getKind() != CMD_KIND_USER_DLG || command->getTarget() == this)
    {
        UserDialogAdgC::filterCommand(command);
        return;
    }
    const AdgetC* from = toAdget(command->getTarget());
    // Worked out before the delete, since the sender is known only through the command's target.
    const bool points = from != nullptr && from->getId() == SOFTKEY_BAR && m_softkeys.getPressedSoftkey() == KEY_POINTS;
    delete command;
    // A user dialog command from elsewhere than the points softkey is swallowed, and the caller
    // still gets a command object to go on with.
    command = points ? trvReplaceBy(new TrvAdjustmentDlgC(m_application)) : new NopCmdC();
}
