/*
 * Hands the base class the entry that the traverse message box table holds for BOX_ID.
 */
#include "app/programs/traverse/traverse/TraCheckPntTolExceededMsgC.h"

#include "app/programs/traverse/traverse/TraverseMsgBoxTable.h"

TraCheckPntTolExceededMsgC::TraCheckPntTolExceededMsgC() : TableMsgBoxC(traverseMsgBoxTable().get(BOX_ID)) {}

TraCheckPntTolExceededMsgC::~TraCheckPntTolExceededMsgC() = default;
