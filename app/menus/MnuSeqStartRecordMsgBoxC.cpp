/*
 * Builds the box by passing entry 1670 to its TableMsgBoxC base, nothing more.
 */
#include "app/menus/MnuSeqStartRecordMsgBoxC.h"

#include "app/menus/MenuMsgBoxTable.h"

MnuSeqStartRecordMsgBoxC::MnuSeqStartRecordMsgBoxC() : TableMsgBoxC(menuMsgBoxTable().get(1670))
{}

MnuSeqStartRecordMsgBoxC::~MnuSeqStartRecordMsgBoxC() = default;
