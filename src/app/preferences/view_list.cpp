/*
 * Translates between the two stored lists of Database Explorer views, their order and their
 * visibility, and a single vector of entries for the Preferences. Reading puts the standard views
 * in front, and writing leaves out the first kFixedViews entries, so the vector handed to
 * WriteViewList must still start with them. The two move checks guard the same boundary.
 */
#include "app/preferences/view_list.h"

#include "base/settings/reg_object.h"
#include "base/settings/settings_groups.h"
#include "catalogue/catalogue_browse.h"

#include <QStringList>

namespace {

constexpr int kFixedViews = 2;

} // namespace

std::vector<ViewEntry> ReadViewList(const TRegObject& settings)
{
    std::vector<ViewEntry> entries;
    for (const char* view : settings_groups::kStandardDBEViews)
        entries.push_back({QString::fromLatin1(view), true});

    QStringList order, visible;
    settings.ReadLayoutList(settings_groups::kDBEViewOrder, order);
    settings.ReadLayoutList(settings_groups::kDBEViewVisible, visible);
    // A stored "=0" unchecks a view here too, even though no order has been stored.
    if (order.isEmpty()) {
        for (const cataloguebrowse::ValueView& view : cataloguebrowse::ValueViews())
            entries.push_back(
                {view.name, visible.isEmpty() || !visible.contains(view.name + "=0")});
        return entries;
    }
    // Positions are looked up by value, so the stored lines need not be sorted; a position that
    // gives a blank name is skipped.
    for (int position = 0; position < order.size(); ++position) {
        const QString name = TRegObject::FindNameByValue(position, order);
        if (name.trimmed().isEmpty())
            continue;
        entries.push_back({name, !visible.contains(name + "=0")});
    }
    return entries;
}

void WriteViewList(TRegObject& settings, const std::vector<ViewEntry>& entries)
{
    QStringList names, visible;
    for (size_t i = kFixedViews; i < entries.size(); ++i) {
        names.append(entries[i].name);
        visible.append(entries[i].name + (entries[i].checked ? "=1" : "=0"));
    }
    settings.WriteOrderList(settings_groups::kDBEViewOrder, names);
    settings.WriteLayoutList(settings_groups::kDBEViewVisible, visible);
}

bool CanMoveViewUp(int index, int count)
{
    // With 5 entries, 3 and 4 may move up; 2 may not, as it would displace a standard view.
    return index > kFixedViews && index < count;
}

bool CanMoveViewDown(int index, int count)
{
    return index >= kFixedViews && index < count - 1;
}
