#pragma once

#include <QImage>
#include <QList>
#include <QString>

// Glyphs of one tool bar in their three looks.
struct SkinGlyphSet
{
    QList<QImage> normal;
    QList<QImage> hot;
    QList<QImage> disabled;
};

// The active skin: the pictures of a skin file and the glyphs, icons and bars cut from them.
// Pictures are numbered from 1 in file order.
class TSkinObject
{
public:
    // Reads the skin file and cuts everything; on failure the skin stays as it was and the
    // reason is returned.
    QString LoadSkin(const QString& skinFile);
    bool IsLoaded() const { return m_loaded; }
    QString Name() const { return m_name; }

    // Pictures kept after loading: 1, 3, 5, 8, 10, 11, 12, 13, 15, 16 and 17; a null image for
    // the released ones (2, 4, 6, 7, 9, 14) and before loading.
    QImage Picture(int number) const;

    const SkinGlyphSet& ExplorerButtons() const { return m_explorerButtons; }
    const SkinGlyphSet& DatabaseExplorerButtons() const { return m_dbeButtons; }
    const SkinGlyphSet& ResultViewButtons() const { return m_resultButtons; }
    const SkinGlyphSet& MainToolbarButtons() const { return m_mainButtons; }
    const QList<QImage>& SmallIcons() const { return m_smallIcons; }
    const QList<QImage>& CatalogueTreeIcons() const { return m_treeIcons; }
    const QList<QImage>& AliasIcons() const { return m_aliasIcons; }
    const QList<QImage>& EditorIcons() const { return m_editorIcons; }

    QImage ToolbarHandle() const { return m_handle; }
    QImage ToolbarHandleCollapsed() const { return m_handleCollapsed; }
    QImage ToolbarBackground() const { return m_toolbarBackground; }
    QImage Filler() const { return m_filler; }
    QImage PlayerBar() const { return m_playerBar; }
    QImage Knob() const { return m_knob; }

    // Tile n of the window icons (24x24) and of the progress pictures (60x60).
    QImage WindowIcon(int tile) const;
    QImage ProgressImage(int tile) const;

    // Window icon tiles of the program's windows.
    enum WindowIconTile {
        kIconTagWipe = 0,
        kIconRenameWizard = 1,
        kIconExplorer = 2,
        kIconMpegChecker = 3,
        kIconTagEditor = 5,
        kIconPreferences = 13,
        kIconWordReplacer = 15,
        kIconDatabaseExplorer = 27,
        kIconDataBackup = 32,
        kIconDataRestore = 33,
    };

private:
    bool m_loaded = false;
    QString m_name;
    QList<QImage> m_pictures;
    SkinGlyphSet m_explorerButtons;
    SkinGlyphSet m_dbeButtons;
    SkinGlyphSet m_resultButtons;
    SkinGlyphSet m_mainButtons;
    QList<QImage> m_smallIcons;
    QList<QImage> m_treeIcons;
    QList<QImage> m_aliasIcons;
    QList<QImage> m_editorIcons;
    QImage m_handle;
    QImage m_handleCollapsed;
    QImage m_toolbarBackground;
    QImage m_filler;
    QImage m_playerBar;
    QImage m_knob;
};
