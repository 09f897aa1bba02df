/*
 * Turns a record reference into a loaded object of its concrete class. Six types are built here by
 * number, and any other type goes to the record factory, whose result is kept only if it is a
 * fieldbook item.
 */
#include "app/data/manager/viewers/DamShownRecord.h"

#include "app/storage/FSGradeResultC.h"
#include "app/storage/FSItemFactory.h"
#include "app/storage/FSTraAdjParametersC.h"
#include "app/storage/FSTraCalcResultC.h"
#include "app/storage/FSTraCheckPointResultC.h"
#include "app/storage/FSTraConfigC.h"
#include "app/storage/FSTraToleranceC.h"

namespace
{
template <class RecordT>
std::unique_ptr<FSFieldbookItemC> loadAs(const FSRecordRefT& ref)
{
    auto record = std::make_unique<RecordT>();
    // A failed load frees the half-built record and gives null, so a caller never receives an
    // unfilled object.
    if (!record->load(ref))
        return nullptr;
    return record;
}
} // namespace

std::unique_ptr<FSFieldbookItemC> loadShownRecord(const FSRecordRefT& ref)
{
    switch (ref.type)
    {
    case 57:
        return loadAs<FSGradeResultC>(ref);
    case 91:
        return loadAs<FSTraConfigC>(ref);
    case 93:
        return loadAs<FSTraToleranceC>(ref);
    case 94:
        return loadAs<FSTraCalcResultC>(ref);
    case 95:
        return loadAs<FSTraAdjParametersC>(ref);
    case 96:
        return loadAs<FSTraCheckPointResultC>(ref);
    default:
        break;
    }
    std::unique_ptr<FSItemC> item = createItemFromRef(ref);
    // The cast also yields null for a null item. Ownership is released only after this test, so a
    // rejected item is still freed by its own pointer.
    if (dynamic_cast<FSFieldbookItemC*>(item.get()) == nullptr)
        return nullptr;
    return std::unique_ptr<FSFieldbookItemC>(static_cast<FSFieldbookItemC*>(item.release()));
}
