#pragma once
#include "app/framework/FixedStackT.h"

class ApplicationC;

// The application stack of the main object: six applications.
using AppStackT = FixedStackT<ApplicationC, 6>;
