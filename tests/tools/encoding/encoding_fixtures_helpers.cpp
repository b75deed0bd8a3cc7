// The batch tools' fixtures (MPEG frame chains, tags, files, orvane-cli runs), shared here.
#include "tools_batch/batch_fixtures_helpers.cpp"
