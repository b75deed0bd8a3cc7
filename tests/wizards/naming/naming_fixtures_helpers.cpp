// The batch tools' fixtures (MPEG frames, ID3v2.3 tags, orvane-cli runs) serve these tests too.
#include "tools_batch/batch_fixtures_helpers.cpp"
