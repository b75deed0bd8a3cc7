#pragma once

#include <QString>
#include <functional>

class TMP3Object;

// A copy of the shared CBR fixture stream under folder/name with the tags edit sets.
QString MakeListFixture(const QString& folder, const QString& name,
                        const std::function<void(TMP3Object&)>& edit);
