/*
 * Collects the failing target and cycle pairs of one check kind from the work data once, in the
 * constructor, so flags changed later don't alter an open box. m_shown indexes the pair on view;
 * showPair copies that pair into m_targetText and m_cycle, the variables the two adgets were
 * given. An arrow key goes through handleEvent to step, which moves the index and calls showPair
 * again.
 */
#include "app/programs/traverse/setsofangles/SoaOutOfTolForCyclesMsgBoxC.h"

#include "app/framework/EventC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/programs/traverse/setsofangles/SoaMsgBoxTable.h"
#include "app/programs/traverse/setsofangles/SoaWorkDataC.h"
#include "platform/CoreTypes.h"

SoaOutOfTolForCyclesMsgBoxC::SoaOutOfTolForCyclesMsgBoxC(SoaApplC* application, std::int16_t kind)
    : TableMsgBoxC(soaMsgBoxTable().get(BOX_ID)), m_application(application), m_kind(kind), m_shown(0),
      m_cycle(INVALID_DOUBLE), m_targetList(TARGET_LIST), m_cycleField(CYCLE_FIELD, &m_cycle, nullptr)
{
    const SoaWorkDataC* work = SoaWorkDataC::getInstance();
    // A count above its maximum is taken as 0, so the loops never ask for a flag beyond the
    // limits; the box then has no pairs.
    const int cycles = work->getCycleCount() > SoaWorkDataC::MAX_CYCLES ? 0 : work->getCycleCount();
    const int targets = work->getTargetCount() > SoaWorkDataC::MAX_TARGETS ? 0 : work->getTargetCount();
    for (int cycle = 1; cycle <= cycles; ++cycle)
        for (int target = 1; target <= targets; ++target)
            if (work->getOutOfTolFlag(cycle, target, kind))
                m_pairs.emplace_back(target, cycle);
    m_cycleField.setDecimals(0);
    m_cycleField.setRange(1.0, 10.0);
    m_targetList.addItemText(&m_targetText, nullptr);
    m_targetList.setSelectionAndInitial(0);
    FixStringT kindText;
    if (kind >= 0 && kind <= 2)
        kindText.loadText(static_cast<TEXT_ID>(FIRST_KIND_TEXT + kind));
    setFieldText(0, kindText);
    showPair();
}

SoaOutOfTolForCyclesMsgBoxC::~SoaOutOfTolForCyclesMsgBoxC()
{
    // The widgets point at the adgets: they go first.
    hide();
}

int SoaOutOfTolForCyclesMsgBoxC::getShownTarget() const
{
    // With no pairs, index 0 would lie outside the vector, so 0 stands for no target; real targets
    // count from 1.
    return m_pairs.empty() ? 0 : m_pairs[m_shown].first;
}

int SoaOutOfTolForCyclesMsgBoxC::getShownCycle() const
{
    return m_pairs.empty() ? 0 : m_pairs[m_shown].second;
}

void SoaOutOfTolForCyclesMsgBoxC::showPair()
{
    if (m_pairs.empty())
    {
        m_targetText.clear();
        m_cycle = INVALID_DOUBLE;
        return;
    }
    m_targetText.format("%d", m_pairs[m_shown].first);
    m_cycle = m_pairs[m_shown].second;
}

void SoaOutOfTolForCyclesMsgBoxC::step(int direction)
{
    if (m_pairs.empty())
        return;
    const std::size_t count = m_pairs.size();
    // The index is unsigned: adding count before subtracting keeps it from wrapping below zero.
    // With 3 pairs, left from 0 gives (0 + 3 - 1) % 3 = 2, and right from 2 gives 3 % 3 = 0.
    m_shown = direction < 0 ? (m_shown + count - 1) % count : (m_shown + 1) % count;
    showPair();
}

void SoaOutOfTolForCyclesMsgBoxC::handleEvent(EventC* event, CommandC*& command)
{
    // Its own keys replace the box's: the arrows step, ESC stays.
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    const std::int32_t code = key != nullptr ? key->getKeyCode() : 0;
    if (command == nullptr && (code == KEY_LEFT || code == KEY_RIGHT || code == KEY_ESC))
    {
        if (code != KEY_ESC)
            step(code == KEY_LEFT ? -1 : 1);
        // The do-nothing command marks the key as used, and the return keeps it from the base
        // class, whose own ESC handling would otherwise run.
        command = new NopCmdC();
        command->setTarget(this);
        return;
    }
    TableMsgBoxC::handleEvent(event, command);
}
