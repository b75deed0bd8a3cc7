#pragma once
#error "Logic code (orvane_core, orvane-cli) must not use Qt Widgets: move it into a ui/ folder."
