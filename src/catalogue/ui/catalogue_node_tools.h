#pragma once

#include "catalogue/ui/catalogue_tools.h"

#include <memory>

class CatalogueDialogs;
class TRegObject;

// Fills the Database Explorer's folder picture commands (attach, show, extract, delete), the
// picture panel's reader and "Properties..." of every node kind. dialogs puts the questions
// (widget tests give a scripted one); none gives the ordinary boxes.
void AddCatalogueNodeTools(CatalogueTools& tools, TRegObject& settings,
                           std::shared_ptr<CatalogueDialogs> dialogs = {});
