/*
 * Takes the box's content from the height programs' table under BOX_ID.
 */
#include "app/programs/height/ConfirmSetDlgC.h"

#include "app/programs/height/HeightMsgBoxTable.h"

ConfirmSetDlgC::ConfirmSetDlgC() : TableMsgBoxC(heightMsgBoxTable().get(BOX_ID))
{}

ConfirmSetDlgC::~ConfirmSetDlgC() = default;
