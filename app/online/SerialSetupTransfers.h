#pragma once

class ApplicationC;

// The checks of the code-list, format and alignment transfers (259, 260,
// 264, 266, 268, 273, 295, 296, 302) and their applications. Null after a
// failed check, which answers reply 1, and for any other command.
ApplicationC* startSerialSetupTransfer(int command);
bool isSerialSetupTransfer(int command);
// The commands of the code list, formats, alignments and languages that
// answer at once (258, 261, 263, 265, 267, 270, 271, 293, 298, 299, 301);
// false for any other command.
bool runSerialSetupCommand(int command);
