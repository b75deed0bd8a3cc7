#pragma once

#include "catalogue/ui/catalogue_tools.h"

class TRegObject;

// The tools a Database Explorer offers that other parts of the program provide: every slot that
// has been built is filled here.
CatalogueTools MakeCatalogueTools(TRegObject& settings);
