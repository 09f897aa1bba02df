#pragma once
#include <cstdint>

class AdgetC;
class EdCmdC;
class EditorIC;

// The state every editor and input method shares: the one editor that runs
// (owned here until endEdit), the adget it edits (not owned) and the
// character mode. Application thread only, so nothing is locked.

constexpr std::int32_t CHAR_MODE_NUMERIC = 1;
constexpr std::int32_t CHAR_MODE_ALPHA = 2;

// 32 to 126 and 160 up, except U+FEFF, U+FFFE and U+FFFF; a key without a
// character (255 read as a signed byte, so U+FFFF) is never printable.
bool isPrintableChar(char16_t c);

EditorIC* getCurrentEditor();
void setCurrentEditor(EditorIC* editor);
AdgetC* getCurrentEditAdget();
void setCurrentEditAdget(AdgetC* adget);
// The character the entry cursor shows for c: '*' for a digit while the
// edited adget masks its text (a code), else c itself.
char16_t cursorCharShown(char16_t c);
// Deletes the current editor and clears both globals.
void endEdit();
// endEdit for the edit a command carries: the command no longer names the
// deleted editor. True, as an edit hook answers a command it handled.
bool endEditOf(EdCmdC& command);

std::int32_t getCharMode();
void setCharMode(std::int32_t mode);
// Numeric <-> alphanumeric; a running editor hears of it at once.
void toggleCharMode();
