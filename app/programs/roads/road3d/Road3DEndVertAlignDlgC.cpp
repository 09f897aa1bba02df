/*
 * Message box 12525, taken by its number from the box table.
 */
#include "app/programs/roads/road3d/Road3DEndVertAlignDlgC.h"

#include "app/programs/roads/road3d/Road3DMsgBoxTable.h"

Road3DEndVertAlignDlgC::Road3DEndVertAlignDlgC() : TableMsgBoxC(road3DMsgBoxTable().get(BOX_ID)) {}

Road3DEndVertAlignDlgC::~Road3DEndVertAlignDlgC() = default;
