/*
 * Steps through the stored records of one item type, one at a time, and deletes the shown one or
 * all of them. The first activation puts the last loadable record on show; step() then moves the
 * iterator and has the derived dialog's showRecord fill the fields, passing over records it
 * refuses. The iterator's position is the shared state: counter and deletion both read it, so it
 * must stay on the shown record. Both deletions end in showLastRecord, which opens the records
 * afresh.
 */
#include "app/programs/iproad/RodBrowserDlgC.h"

#include <vector>

#include "app/adgets/SelectionListAdgC.h"
#include "app/data/manager/DamDelDataDlgC.h"
#include "app/framework/BusyStateGuardC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/programs/iproad/RodDlgSupport.h"
#include "app/services/DamDataDeletedDlgC.h"
#include "app/services/DamNoDataFoundDlgC.h"
#include "app/storage/FSIpRoadIteratorC.h"
#include "app/storage/FSItemIteratorC.h"
#include "app/storage/FSPrincipalPTC.h"
#include "app/storage/FSReadTransactionC.h"
#include "app/storage/FSWriteTransactionC.h"
#include "app/storage/FSStorageC.h"

RodBrowserDlgC::RodBrowserDlgC(std::int16_t dialogId, FSIpRoadIteratorC& records, std::uint8_t itemType,
                               std::size_t counterLimit)
    : RodDataDlgC(dialogId), m_records(records), m_roadRecords(&records), m_itemType(itemType),
      m_counterLimit(counterLimit), m_loaded(false)
{
    m_counterText.format("-/-");
}

RodBrowserDlgC::RodBrowserDlgC(std::int16_t dialogId, FSItemIteratorC& records, std::uint8_t itemType,
                               std::size_t counterLimit)
    : RodDataDlgC(dialogId), m_records(records), m_roadRecords(nullptr), m_itemType(itemType),
      m_counterLimit(counterLimit), m_loaded(false)
{
    m_counterText.format("-/-");
}

bool RodBrowserDlgC::openRecords(const char* job)
{
    // A dialog built over a plain FSItemIteratorC has no road records here, so it shows nothing
    // unless it overrides this method.
    return m_roadRecords != nullptr && m_roadRecords->open(job);
}

RodBrowserDlgC::~RodBrowserDlgC() = default;

void RodBrowserDlgC::activate()
{
    // The flag is set even when no record loads, so coming back to the dialog keeps the record
    // shown before instead of searching again.
    if (!m_loaded)
    {
        m_loaded = true;
        clearShown();
        rodCurrentJobName(m_jobName);
        showLastRecord();
    }
    RodDataDlgC::activate();
}

void RodBrowserDlgC::updateCounter()
{
    rodFormatCounter(m_counterText, m_records.getPosition(), m_records.getCount(), m_counterLimit);
}

bool RodBrowserDlgC::showLastRecord()
{
    clearShown();
    m_nameText.clear();
    m_counterText.format("-/-");
    BusyStateGuardC busy;
    FSReadTransactionC reading;
    FixStringT job;
    rodCurrentJobName(job);
    const std::string name = rodNarrow(job);
    // Set on each call because deleteAllRecords turns wrapping off on the same iterator, and the
    // step back from the first record below relies on it.
    m_records.setWrapAround(true);
    if (!openRecords(name.c_str()))
        return false;
    const int count = m_records.getCount();
    // To the last record: one step back from the first wraps there.
    if (count > 1)
        m_records.previous();
    // Bounded by the count, since a wrapping iterator has no end: with three records it tries 3,
    // 2, 1 and then gives up.
    for (int i = 0; i < count; ++i)
    {
        FSRecordRefT ref;
        m_records.getCurrentRef(ref);
        if (showRecord(ref))
        {
            updateCounter();
            return true;
        }
        m_records.previous();
    }
    clearShown();
    return false;
}

void RodBrowserDlgC::step(int direction)
{
    FSReadTransactionC reading;
    const int count = m_records.getCount();
    // Right needs a second record to go to; left also passes with a single one and loads it again.
    if (count <= 0 || (direction > 0 && count <= 1))
        return;
    // A full round ends on the starting record: from 2 of 3, right tries 3, 1 and then 2 again.
    for (int i = 0; i < count; ++i)
    {
        if (!(direction < 0 ? m_records.previous() : m_records.next()))
            return;
        FSRecordRefT ref;
        m_records.getCurrentRef(ref);
        if (showRecord(ref))
        {
            updateCounter();
            return;
        }
    }
}

void RodBrowserDlgC::onKey(EventC* event, CommandC*& command)
{
    const KeyEvtC* key = KeyEvtC::fromEvent(event);
    if (key == nullptr)
        return;
    const std::int32_t code = key->getKeyCode();
    if (code == KEY_ESC)
    {
        // Any pending command is replaced.
        answer(command, VALUE_BACK);
        return;
    }
    // Left and right step only when the pending command is aimed at the list or the list has the
    // focus; elsewhere the keys keep their own effect.
    SelectionListAdgC* shown = list();
    if ((code == KEY_LEFT || code == KEY_RIGHT) && shown != nullptr &&
        ((command != nullptr && command->getTarget() == shown) || shown->isWidgetFocused()))
    {
        step(code == KEY_LEFT ? -1 : 1);
        rodReplaceWithNop(command);
    }
}

void RodBrowserDlgC::deleteShownRecord()
{
    FSRecordRefT ref;
    m_records.getCurrentRef(ref);
    // The name text is empty while no record is shown, so it guards against deleting a record the
    // user cannot see.
    if (m_nameText.isEmpty() || m_records.getCount() <= 0 || !ref.isValid() || ref.type != m_itemType)
    {
        DamNoDataFoundDlgC none;
        none.run();
        return;
    }
    DamDelDataDlgC question;
    if (question.run() != 1)
        return;
    std::vector<std::uint8_t> blob;
    // The blob serves only as proof that the record still loads; its contents are not used. When
    // it does not load, the list is simply read again without a box.
    if (FSStorageC::getInstance()->loadBlob(ref, blob))
    {
        // The deleted box only once the record is gone; a refusal says so.
        if (FSStorageC::getInstance()->deleteRow(ref, m_itemType))
        {
            DamDataDeletedDlgC done;
            done.run();
        }
        else
            rodTellRefused();
    }
    showLastRecord();
}

void RodBrowserDlgC::deleteAllRecords()
{
    DamDelDataDlgC question;
    if (question.run() != 1)
        return;
    bool deleted = true;
    {
        BusyStateGuardC busy;
        FixStringT job;
        rodCurrentJobName(job);
        const std::string name = rodNarrow(job);
        FSStorageC* storage = FSStorageC::getInstance();
        // The references are collected first, so no row is deleted under the walking iterator and
        // the read transaction ends before the write begins.
        std::vector<FSRecordRefT> loading;
        {
            FSReadTransactionC reading;
            // Without wrapping, next() fails after the last record, which is what ends the loop.
            m_records.setWrapAround(false);
            std::vector<std::uint8_t> blob;
            for (bool on = openRecords(name.c_str()); on; on = m_records.next())
            {
                FSRecordRefT ref;
                m_records.getCurrentRef(ref);
                if (ref.isValid() && ref.type == m_itemType && storage->loadBlob(ref, blob))
                    loading.push_back(ref);
            }
        }
        {
            // The first failed deletion makes the conditions below skip the remaining rows and the
            // commit, so the transaction ends uncommitted.
            FSWriteTransactionC whole(nullptr, {});
            for (const FSRecordRefT& ref : loading)
                deleted = deleted && storage->deleteRow(ref, m_itemType);
            deleted = deleted && whole.commit();
        }
    }
    // All or none: a refusal says so, the list as it was.
    if (!deleted)
        rodTellRefused();
    showLastRecord();
}
