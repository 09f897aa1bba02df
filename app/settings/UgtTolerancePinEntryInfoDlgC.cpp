/*
 * Adds nothing to PinEntryInfoDlgC but a type of its own.
 */
#include "app/settings/UgtTolerancePinEntryInfoDlgC.h"

UgtTolerancePinEntryInfoDlgC::UgtTolerancePinEntryInfoDlgC() = default;

UgtTolerancePinEntryInfoDlgC::~UgtTolerancePinEntryInfoDlgC() = default;
