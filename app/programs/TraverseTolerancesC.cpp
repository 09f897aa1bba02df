/*
 * Connects the tolerance program with the underground set list and its dialogs through the
 * provider slot of TraverseTolerancesIC. The list is a separate single instance, filled by
 * loadToleranceSets() and removed by freeToleranceSets() or together with the provider. Commands
 * and dialogs come in as base types and are recognised by dynamic_cast, so a foreign one gives a
 * neutral answer.
 */
#include "app/programs/TraverseTolerancesC.h"

#include "app/programs/survey/StoCmdC.h"
#include "app/programs/traverse/undergroundsets/TolSetListT.h"
#include "app/programs/traverse/undergroundsets/TolUGTolerancesDlgC.h"
#include "app/programs/traverse/undergroundsets/TolUGViewDlgC.h"

TraverseTolerancesC* TraverseTolerancesC::s_instance = nullptr;

void TraverseTolerancesC::installIfEmpty()
{
    if (TraverseTolerancesIC::instance() != nullptr)
        return;
    if (s_instance == nullptr)
        s_instance = new TraverseTolerancesC();
    TraverseTolerancesIC::install(s_instance);
}

void TraverseTolerancesC::destroyInstance()
{
    if (s_instance == nullptr)
        return;
    if (TraverseTolerancesIC::instance() == s_instance)
        TraverseTolerancesIC::install(nullptr);
    delete s_instance;
    s_instance = nullptr;
    TolSetListT::destroyInstance();
}

void TraverseTolerancesC::loadToleranceSets(std::uint8_t programCode)
{
    TolSetListT* list = TolSetListT::instance();
    if (list == nullptr)
        return;
    // The program code goes in before loadAll(), so it is already set while the sets are loaded.
    list->setProgramCode(programCode);
    list->loadAll();
}

void TraverseTolerancesC::freeToleranceSets()
{
    TolSetListT::destroyInstance();
}

DialogAdgC* TraverseTolerancesC::createViewDialog(std::int16_t dialogId)
{
    return TolUGViewDlgC::isVariant(dialogId) ? new TolUGViewDlgC(dialogId) : nullptr;
}

DialogAdgC* TraverseTolerancesC::createTolerancesDialog()
{
    return new TolUGTolerancesDlgC();
}

std::int32_t TraverseTolerancesC::getActionValue(const CommandC& command) const
{
    const auto* sto = dynamic_cast<const StoCmdC*>(&command);
    return sto != nullptr ? sto->getResult() : -1;
}

bool TraverseTolerancesC::hasChangedValues(const DialogAdgC& view) const
{
    // A dialog of another type counts as unchanged.
    const auto* sets = dynamic_cast<const TolUGViewDlgC*>(&view);
    return sets != nullptr && sets->hasUnsavedChanges();
}
