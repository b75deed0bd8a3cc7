#pragma once

#include <QtGlobal>
#include <gtest/gtest.h>

// A missing interop peer (mutagen, mp3val, mpv) skips the test on a developer's machine, but
// fails it where the set-up script has installed every peer: `scripts/setup.sh test` sets
// ORVANE_REQUIRE_PEERS, so a peer lost from the package list cannot hide behind a skip.
#define ORVANE_SKIP_WITHOUT_PEER(why)                                                              \
    do {                                                                                           \
        if (qEnvironmentVariableIsSet("ORVANE_REQUIRE_PEERS"))                                     \
            GTEST_FAIL() << why << " (the set-up script installs it)";                             \
        else                                                                                       \
            GTEST_SKIP() << why;                                                                   \
    } while (false)
