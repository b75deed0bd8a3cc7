#pragma once

#include "catalogue/catalogue_browse.h"

#include <QIcon>
#include <QList>
#include <QStandardItemModel>

// The Database Explorer's tree as an item model: every node carries its picture number (which
// also tells its kind) and its id, as the catalogue's tree pictures number them.
class CatalogueTreeModel : public QStandardItemModel
{
    Q_OBJECT

public:
    enum Role { PictureRole = Qt::UserRole + 1, IdRole, SelectedPictureRole };
    enum class NodeKind { None, Collection, Alias, Folder, Favorites, EmptyFavorites, Group };

    static constexpr int kCollectionPicture = 1;
    static constexpr int kFavoritesPicture = 9;
    static constexpr int kEmptyFavoritesPicture = 10;
    static constexpr int kFolderSelectedPicture = 8;

    explicit CatalogueTreeModel(QObject* parent = nullptr);

    static NodeKind KindOf(int picture);
    // 2, 15 or 17 by the icon (CD-R, hard disk, zip disk), one more when the mapped folder
    // itself holds files.
    static int AliasPicture(int iconIndex, bool rootHasFiles);
    static bool AliasHasRootFiles(int picture);
    // 4 + 2 for own files + 1 for a picture.
    static int FolderPicture(bool hasFiles, bool hasPicture);

    // Icons by picture number, shown beside the nodes; none at first.
    void SetIcons(const QList<QIcon>& icons);

    // "Normal View": collections with their aliases and folders, then "Favorites".
    void FillNormal(const cataloguebrowse::NormalTree& tree);
    // A value view: one top-level node per value, each with the view's group picture.
    void FillValues(const QStringList& values, int picture);

    static int PictureOf(const QModelIndex& index);
    static int IdOf(const QModelIndex& index);
    static NodeKind KindOf(const QModelIndex& index) { return KindOf(PictureOf(index)); }
    // The "Favorites" node, or none.
    QStandardItem* FavoritesItem() const;
    void SetPicture(QStandardItem* item, int picture);
    // The number of nodes, every level counted.
    int NodeCount() const;

private:
    QStandardItem* makeItem(const QString& text, int picture, int id, int selectedPicture = -1);

    QList<QIcon> m_icons;
};
