/*
 * Message box 12520, set up from its entry in the box table.
 */
#include "app/programs/roads/road3d/Road3DEndHorAlignDlgC.h"

#include "app/programs/roads/road3d/Road3DMsgBoxTable.h"

Road3DEndHorAlignDlgC::Road3DEndHorAlignDlgC() : TableMsgBoxC(road3DMsgBoxTable().get(BOX_ID)) {}

Road3DEndHorAlignDlgC::~Road3DEndHorAlignDlgC() = default;
