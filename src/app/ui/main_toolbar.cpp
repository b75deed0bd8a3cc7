/*
 * Builds the tool bar from the shared actions, dresses it with skin pictures and lets its handle
 * fold it away. The constructor fixes the button order, and ApplySkin relies on that order to
 * match pictures to actions. Clicks on the handle reach SetCollapsed through eventFilter. Until
 * ApplySkin has run, the handle has no picture and the background is drawn by QToolBar.
 */
#include "app/ui/main_toolbar.h"

#include "base/skin/skin_object.h"
#include "app/ui/main_actions.h"
#include "app/ui/player_bar.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

MainToolbar::MainToolbar(const MainActions& a, QWidget* parent)
    : QToolBar("Tools", parent), m_handle(new QLabel(this)), m_playerBar(new PlayerBar(this))
{
    setObjectName("toolbarGimp");
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(40, 40));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_handle->setFixedSize(8, 46);
    m_handle->setCursor(Qt::PointingHandCursor);
    m_handle->setToolTip("Show or hide the tool bar");
    m_handle->installEventFilter(this);
    addWidget(m_handle);
    // The buttons and the player bar sit in one box, so collapsing hides the box and leaves the
    // shared actions (also in the menus) alone.
    auto* box = new QWidget(this);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The position here is the index into the skin's glyph lists in ApplySkin. Inserting or moving
    // a button shifts the pictures of those after it unless the glyphs move too.
    m_buttons = {a.actNewMP3E,      a.actNewDBE, a.actTools, a.actSettings, a.actMoveItemUp,
                 a.actMoveItemDown, a.actPlay,   a.actPause, a.actStop,     a.actExitOrvane};
    for (QAction* action : m_buttons) {
        auto* button = new QToolButton(box);
        button->setDefaultAction(action);
        button->setIconSize(QSize(40, 40));
        button->setFixedSize(44, 46);
        button->setAutoRaise(true);
        button->setObjectName("btn" + action->objectName().mid(3));
        layout->addWidget(button);
    }
    layout->addSpacing(6);
    layout->addWidget(m_playerBar);
    // addWidget returns the action that controls the box. QToolBar shows and hides its widgets
    // through that action, so SetCollapsed uses it and not the box.
    m_box = addWidget(box);
}

void MainToolbar::ApplySkin(const TSkinObject& skin)
{
    const SkinGlyphSet& glyphs = skin.MainToolbarButtons();
    for (int i = 0; i < m_buttons.size(); ++i) {
        QIcon icon;
        // value(i) gives a null image when the skin has fewer glyphs than there are buttons, so a
        // short set leaves an icon empty instead of reading past the end.
        icon.addPixmap(QPixmap::fromImage(glyphs.normal.value(i)), QIcon::Normal);
        icon.addPixmap(QPixmap::fromImage(glyphs.hot.value(i)), QIcon::Active);
        icon.addPixmap(QPixmap::fromImage(glyphs.disabled.value(i)), QIcon::Disabled);
        m_buttons[i]->setIcon(icon);
    }
    // Both handle pictures are kept because SetCollapsed swaps them later without the skin at
    // hand.
    m_handleNormal = skin.ToolbarHandle();
    m_handleCollapsed = skin.ToolbarHandleCollapsed();
    m_handle->setPixmap(QPixmap::fromImage(m_collapsed ? m_handleCollapsed : m_handleNormal));
    m_background = QPixmap::fromImage(skin.ToolbarBackground());
    update();
    m_playerBar->SetPictures(skin.PlayerBar(), skin.Knob());
}

void MainToolbar::SetCollapsed(bool collapsed)
{
    m_collapsed = collapsed;
    m_box->setVisible(!collapsed);
    m_handle->setPixmap(QPixmap::fromImage(collapsed ? m_handleCollapsed : m_handleNormal));
}

void MainToolbar::paintEvent(QPaintEvent* event)
{
    if (m_background.isNull()) {
        QToolBar::paintEvent(event);
        return;
    }
    // The 9-pixel strip repeats across; its rows stretch to the bar's height.
    QPainter painter(this);
    // scaled ignores the aspect ratio by default, so the strip keeps its width and only its height
    // follows the bar.
    painter.drawTiledPixmap(rect(), m_background.scaled(m_background.width(), height()));
}

bool MainToolbar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_handle && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        SetCollapsed(!m_collapsed);
        return true;
    }
    return QToolBar::eventFilter(watched, event);
}
