/*
 * Builds the box from its table row and fills the first field; a null address leaves just "IP: ".
 */
#include "app/menus/MnuBTConnectedDlgC.h"

#include <cstdio>

#include "app/menus/MenuMsgBoxTable.h"

MnuBTConnectedDlgC::MnuBTConnectedDlgC(const char* address) : TableMsgBoxC(menuMsgBoxTable().get(22140))
{
    char line[56] = {};
    std::snprintf(line, sizeof line, "IP: %s", address != nullptr ? address : "");
    fieldText(0).assignNarrow(line);
}

MnuBTConnectedDlgC::~MnuBTConnectedDlgC() = default;
