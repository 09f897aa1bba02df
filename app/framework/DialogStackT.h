#pragma once
#include "app/framework/FixedStackT.h"

class DialogAdgC;

// The dialog stack of an application: thirteen dialogs.
using DialogStackT = FixedStackT<DialogAdgC, 13>;
