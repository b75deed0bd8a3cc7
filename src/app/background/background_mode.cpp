/*
 * Converts the stored background settings to typed values and back, and works out where the
 * picture is drawn. Reading passes the raw numbers through ColorFromSetting and
 * BackgroundModeFromSetting; the Store functions each write one value. PlaceBackground is plain
 * geometry and touches no settings.
 */
#include "app/background/background_mode.h"

#include "base/settings/reg_object.h"

BackgroundMode BackgroundModeFromSetting(int value)
{
    switch (value) {
    case 0:
        return BackgroundMode::Tile;
    case 1:
        return BackgroundMode::Stretch;
    case 2:
        return BackgroundMode::Center;
    default:
        // 3, the number of None, also lands here, so it needs no case of its own.
        return BackgroundMode::None;
    }
}

QList<QRect> PlaceBackground(BackgroundMode mode, const QSize& client, const QSize& picture)
{
    QList<QRect> places;
    // A picture width or height of 0 would make a tile step 0, and the loops below would not end.
    if (picture.isEmpty() || client.isEmpty())
        return places;
    switch (mode) {
    case BackgroundMode::Tile:
        // A client 250 wide with a picture 100 wide gives x = 0, 100 and 200; the last copy
        // reaches 50 pixels past the edge.
        for (int y = 0; y < client.height(); y += picture.height())
            for (int x = 0; x < client.width(); x += picture.width())
                places.append(QRect(QPoint(x, y), picture));
        break;
    case BackgroundMode::Stretch:
        places.append(QRect(QPoint(0, 0), client));
        break;
    case BackgroundMode::Center:
        // A larger picture gets a negative corner: client 100 and picture 300 give -100, so its
        // middle stays in view.
        places.append(QRect(QPoint((client.width() - picture.width()) / 2,
                                   (client.height() - picture.height()) / 2),
                            picture));
        break;
    case BackgroundMode::None:
        break;
    }
    return places;
}

QColor ColorFromSetting(int value)
{
    // Red is the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255. Bits above the lowest
    // 24 are dropped.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

int ColorToSetting(const QColor& color)
{
    // The shifts bind tighter than the ors. Alpha is not stored.
    return color.red() | color.green() << 8 | color.blue() << 16;
}

BackgroundSettings ReadBackgroundSettings(const TRegObject& settings)
{
    BackgroundSettings background;
    background.color = ColorFromSetting(settings.GetBackgroundColor());
    background.picture = settings.GetBackgroundPicture();
    background.mode = BackgroundModeFromSetting(settings.GetBackgroundMode());
    return background;
}

void StoreBackgroundMode(TRegObject& settings, BackgroundMode mode)
{
    // The enumerator's number is what is stored, so renumbering the enum would change the meaning
    // of saved settings.
    settings.SetBackgroundMode(int(mode));
}

void StoreBackgroundColor(TRegObject& settings, const QColor& color)
{
    settings.SetBackgroundColor(ColorToSetting(color));
}

void StoreBackgroundPicture(TRegObject& settings, const QString& path)
{
    settings.SetBackgroundPicture(path);
}
