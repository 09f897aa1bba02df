/*
 * Builds the box by passing entry 1680 to its TableMsgBoxC base, nothing more.
 */
#include "app/menus/MnuSeqStartPlaybackMsgBoxC.h"

#include "app/menus/MenuMsgBoxTable.h"

MnuSeqStartPlaybackMsgBoxC::MnuSeqStartPlaybackMsgBoxC() : TableMsgBoxC(menuMsgBoxTable().get(1680))
{}

MnuSeqStartPlaybackMsgBoxC::~MnuSeqStartPlaybackMsgBoxC() = default;
