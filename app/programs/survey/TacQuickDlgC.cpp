/*
 * Runs the shared survey dialog under id 2700 and turns arrival on its leave page into an ESC key
 * event.
 */
#include "app/programs/survey/TacQuickDlgC.h"

#include "app/framework/EventQueueIC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyEvtC.h"
#include "app/graphics/DialogWdgC.h"
#include "app/graphics/PageWdgC.h"

TacQuickDlgC::TacQuickDlgC(ApplicationC* application) : TacBaseDlgC(DIALOG_ID, application)
{}

TacQuickDlgC::~TacQuickDlgC() = default;

bool TacQuickDlgC::isUsable() const
{
    return TacBaseDlgC::isUsable();
}

void TacQuickDlgC::onUpdate()
{
    auto* tree = dynamic_cast<DialogWdgC*>(getWidget());
    const PageWdgC* page = tree != nullptr ? tree->getCurrentPage() : nullptr;
    if (page == nullptr || page->getCaptionId() != LEAVE_PAGE_TITLE)
        return;
    // Queued as a key event, so leaving takes the same path as a pressed ESC.
    if (EventQueueIC* queue = EventQueueIC::instance())
        queue->push(new KeyEvtC(KEY_ESC, KEY_NO_CHAR));
}
