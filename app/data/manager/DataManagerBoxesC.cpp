/*
 * Provides the boxes behind the DataManagerBoxesIC slot. One instance is created on demand, put
 * into the slot only if that is empty, and owned here until destroyInstance; showBox runs the
 * dialog matching the requested box.
 */
#include "app/data/manager/DataManagerBoxesC.h"

#include "app/data/manager/DamCodeListExistsDlgC.h"
#include "app/data/manager/DamInvalidCodeNameDlgC.h"
#include "app/data/manager/DamQuickCodeExistsDlgC.h"

DataManagerBoxesC* DataManagerBoxesC::s_instance = nullptr;

void DataManagerBoxesC::installIfEmpty()
{
    if (DataManagerBoxesIC::instance() != nullptr)
        return;
    if (s_instance == nullptr)
        s_instance = new DataManagerBoxesC();
    DataManagerBoxesIC::install(s_instance);
}

void DataManagerBoxesC::destroyInstance()
{
    if (s_instance == nullptr)
        return;
    // The slot is emptied only if it still holds this instance, and before the delete, so it never
    // keeps a dangling pointer.
    if (DataManagerBoxesIC::instance() == s_instance)
        DataManagerBoxesIC::install(nullptr);
    delete s_instance;
    s_instance = nullptr;
}

void DataManagerBoxesC::showBox(BoxT box)
{
    switch (box)
    {
    case BOX_INVALID_CODE_NAME:
    {
        DamInvalidCodeNameDlgC dialog;
        dialog.run();
        return;
    }
    case BOX_CODE_LIST_EXISTS:
    {
        DamCodeListExistsDlgC dialog;
        dialog.run();
        return;
    }
    case BOX_QUICK_CODE_EXISTS:
    {
        DamQuickCodeExistsDlgC dialog;
        dialog.run();
        return;
    }
    }
}
