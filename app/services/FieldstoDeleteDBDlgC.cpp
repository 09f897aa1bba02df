#include "app/services/FieldstoDeleteDBDlgC.h"

#include "app/services/SystemMsgBoxTable.h"

FieldstoDeleteDBDlgC::FieldstoDeleteDBDlgC() : TableMsgBoxC(systemMsgBoxTable().get(6605))
{}

FieldstoDeleteDBDlgC::~FieldstoDeleteDBDlgC() = default;
