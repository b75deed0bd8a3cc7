/*
 * Table-driven check that CommonFolderName gives the name of the deepest folder shared by the
 * listed paths, comparing whole path components; an empty list gives an empty name and a bare root
 * gives "/".
 */
#include "explorer/list_title.h"

#include <gtest/gtest.h>

TEST(ListTitle, NamesTheDeepestFolderHoldingEveryRow)
{
    struct Case { QStringList folders; const char* expected; };
    const Case cases[] = {
        {{}, ""},
        {{"/music/Rock/"}, "Rock"},
        {{"/music/Rock/", "/music/Jazz/"}, "music"},
        {{"/music/Rock/", "/music/Rock/Live/"}, "Rock"},
        {{"/music/Rap/", "/music/Rock/"}, "music"}, // a shared "R" is no shared folder
        {{"/a/", "/b/"}, "/"},
        {{"/music/Ärger Über/", "/music/Ärger Über/CD 2/"}, "Ärger Über"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CommonFolderName(c.folders), QString(c.expected)) << c.folders.join(",").toStdString();
}
