/*
 * Builds the explorer's tree from browse results, either as nested collections, aliases and
 * folders or as a flat list of values. Each node's picture number is also its type: the picture
 * functions compute it, makeItem() stores it in the item's roles, and KindOf() turns it back into
 * a kind. Changing a number in one place therefore means changing it in the others. Each fill
 * discards the previous nodes, so item pointers and indexes kept from before must not be used
 * after it.
 */
#include "catalogue/catalogue_tree_model.h"

#include <QHash>

CatalogueTreeModel::CatalogueTreeModel(QObject* parent) : QStandardItemModel(parent) {}

CatalogueTreeModel::NodeKind CatalogueTreeModel::KindOf(int picture)
{
    switch (picture) {
    case 1:
        return NodeKind::Collection;
    case 2:
    case 3:
    case 15:
    case 16:
    case 17:
    case 18:
        return NodeKind::Alias;
    case 4:
    case 5:
    case 6:
    case 7:
        return NodeKind::Folder;
    case 9:
        return NodeKind::Favorites;
    case 10:
        return NodeKind::EmptyFavorites;
    case 11:
    case 12:
    case 13:
    case 14:
    case 19:
    case 20:
    case 21:
    case 22:
        return NodeKind::Group;
    default:
        return NodeKind::None;
    }
}

// Icon 1 with files in its root gives 15 + 1 = 16. An icon outside 0 to 2 counts as 0 and gives 2
// or 3, so the result is always a number KindOf() knows as an alias.
int CatalogueTreeModel::AliasPicture(int iconIndex, bool rootHasFiles)
{
    static const int base[] = {2, 15, 17};
    const int icon = iconIndex >= 0 && iconIndex <= 2 ? iconIndex : 0;
    return base[icon] + (rootHasFiles ? 1 : 0);
}

bool CatalogueTreeModel::AliasHasRootFiles(int picture)
{
    return picture == 3 || picture == 16 || picture == 18;
}

int CatalogueTreeModel::FolderPicture(bool hasFiles, bool hasPicture)
{
    // The range is 4 to 7; a folder with both files and a picture gets 4 + 2 + 1 = 7.
    return 4 + (hasFiles ? 2 : 0) + (hasPicture ? 1 : 0);
}

void CatalogueTreeModel::SetIcons(const QList<QIcon>& icons)
{
    // Nodes already in the tree keep their icons; the new list serves nodes made or changed later.
    m_icons = icons;
}

QStandardItem* CatalogueTreeModel::makeItem(const QString& text, int picture, int id,
                                            int selectedPicture)
{
    auto* item = new QStandardItem(text);
    item->setEditable(false);
    item->setData(picture, PictureRole);
    item->setData(id, IdRole);
    // A negative selectedPicture means the node looks the same when selected.
    item->setData(selectedPicture < 0 ? picture : selectedPicture, SelectedPictureRole);
    if (picture < m_icons.size())
        item->setIcon(m_icons[picture]);
    return item;
}

void CatalogueTreeModel::SetPicture(QStandardItem* item, int picture)
{
    if (!item)
        return;
    item->setData(picture, PictureRole);
    item->setData(picture, SelectedPictureRole);
    // A number beyond the list clears the icon, so the node does not keep showing its former
    // picture.
    item->setIcon(picture < m_icons.size() ? m_icons[picture] : QIcon());
}

void CatalogueTreeModel::FillNormal(const cataloguebrowse::NormalTree& tree)
{
    clear();
    QStandardItem* root = invisibleRootItem();
    QHash<int, QStandardItem*> collections;
    for (const auto& c : tree.collections) {
        QStandardItem* item = makeItem(c.name, kCollectionPicture, c.cid);
        root->appendRow(item);
        collections.insert(c.cid, item);
    }
    QHash<int, QStandardItem*> aliases;
    for (const auto& a : tree.aliases) {
        // An alias whose collection is not in the tree is left out, and its folders then find no
        // parent and drop out too.
        QStandardItem* parent = collections.value(a.cid);
        if (!parent)
            continue;
        const int picture = AliasPicture(a.iconIndex, a.rootHasFiles);
        // The selected picture is the one without root files: icon 2 with files shows 18, and 17
        // when selected.
        QStandardItem* item = makeItem(a.name, picture, a.aid, AliasPicture(a.iconIndex, false));
        parent->appendRow(item);
        aliases.insert(a.aid, item);
    }
    QHash<int, QStandardItem*> folders;
    folders.reserve(tree.folders.size());
    // Parents are looked up among the folders already added, so a parent has to come before its
    // children in the list; otherwise the child and everything below it are skipped. A parentId of
    // -1 hangs the folder directly under its alias.
    for (const auto& f : tree.folders) {
        QStandardItem* parent =
            f.parentId == -1 ? aliases.value(f.aid) : folders.value(f.parentId);
        if (!parent)
            continue;
        QStandardItem* item = makeItem(f.alias, FolderPicture(f.hasFiles, f.hasPicture), f.id,
                                       kFolderSelectedPicture);
        parent->appendRow(item);
        folders.insert(f.id, item);
    }
    root->appendRow(makeItem("Favorites",
                             tree.hasFavorites ? kFavoritesPicture : kEmptyFavoritesPicture, -1));
}

void CatalogueTreeModel::FillValues(const QStringList& values, int picture)
{
    clear();
    QStandardItem* root = invisibleRootItem();
    QList<QStandardItem*> items;
    items.reserve(values.size());
    for (const QString& value : values)
        items.append(makeItem(value, picture, -1));
    // Adding all rows in one call makes the model announce a single insertion instead of one per
    // value.
    if (!items.isEmpty())
        root->appendRows(items);
}

int CatalogueTreeModel::PictureOf(const QModelIndex& index)
{
    // An invalid index gives 0, which KindOf() maps to None.
    return index.isValid() ? index.data(PictureRole).toInt() : 0;
}

int CatalogueTreeModel::IdOf(const QModelIndex& index)
{
    // -1 also comes back for "Favorites" and for value nodes, which have no id of their own.
    return index.isValid() ? index.data(IdRole).toInt() : -1;
}

QStandardItem* CatalogueTreeModel::FavoritesItem() const
{
    // Searched from the end because FillNormal() adds this node last.
    for (int row = rowCount() - 1; row >= 0; --row) {
        QStandardItem* top = item(row);
        const NodeKind kind = KindOf(top->data(PictureRole).toInt());
        if (kind == NodeKind::Favorites || kind == NodeKind::EmptyFavorites)
            return top;
    }
    return nullptr;
}

int CatalogueTreeModel::NodeCount() const
{
    int count = 0;
    // Walks the tree with its own list of pending nodes instead of recursion. Each node adds its
    // number of children, so the invisible root itself is not counted.
    QList<const QStandardItem*> pending = {invisibleRootItem()};
    while (!pending.isEmpty()) {
        const QStandardItem* node = pending.takeLast();
        count += node->rowCount();
        for (int row = 0; row < node->rowCount(); ++row)
            pending.append(node->child(row));
    }
    return count;
}
