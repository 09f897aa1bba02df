#pragma once

class ApplicationC;
class CodeListFileC;

// What the two code-list transfers share: the code-list object made (GSI
// selected first when the command has no number) and made the current and
// the command's one, and released again; the list number checked.
CodeListFileC* makeSerialCodeList(bool withoutNumber);
void releaseSerialCodeList(CodeListFileC* codes);
// The command's list (n, or 1 without a number) is a code list; reply 1
// when it is not.
bool checkSerialCodeListNumber();
// IDEX is the selected output format.
bool isIdexSelected();
// The transfer's dialogs go before the code-list object they use.
void dropTransferDialogs(ApplicationC& application);
