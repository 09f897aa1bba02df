/*
 * Defines the abstract reader base's virtual destructor outside its header.
 */
#include "app/exchange/landxml/XMLImportC.h"

XMLImportC::~XMLImportC() = default;
